#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/support/ErrorDisplay.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/FrameOverlay.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "gui/windows/Form3.h"
#include "imaging/JpegCodec.h"
#include "tests/gui/AppFixture.h"
#include "tests/support/HeifFixtures.h"

#include <QColorSpace>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

namespace {

// A picture whose pixels tell where they are: a colour ramp with a dark square.
QImage Fixture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    QPainter(&image).fillRect(10, 10, 20, 20, Qt::black);
    return image;
}

class Loading : public AppFixture {
protected:
    void TearDown() override
    {
        TOpenPictureDialog::SetHook({});
        AppFixture::TearDown();
    }

    QString WriteJpeg(const QString& name, int width, int height)
    {
        const QString path = Dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeJpeg(Fixture(width, height), 100));
        return path;
    }

    QString WriteImage(const QString& name, int width, int height, const char* format)
    {
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(Fixture(width, height).save(path, format));
        return path;
    }

    QString WriteBytes(const QString& name, const QByteArray& bytes)
    {
        const QString path = Dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QByteArray WritePng(int width, int height)
    {
        QFile file(WriteImage(QStringLiteral("whole.png"), width, height, "PNG"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QSize Ranges() const
    {
        return {form1->ScrollBox1->HorzRange(), form1->ScrollBox1->VertRange()};
    }

    void Drop(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(form1.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form1.get(), &drop);
        QApplication::processEvents();
    }
};

TEST_F(Loading, OpenCommandLoadsAtFullSizeAndStartsFromTheLastName)
{
    const QString jpeg = WriteJpeg(QStringLiteral("photo.jpg"), 900, 700);
    const QString bmp = WriteImage(QStringLiteral("scan.bmp"), 640, 480, "BMP");
    QString offered;
    QString next = jpeg;
    TOpenPictureDialog::SetHook([&](TOpenPictureDialog& dialog) {
        offered = dialog.FileName;
        dialog.FileName = next;
        return true;
    });
    form1->ToolButton1->click();
    EXPECT_EQ(form1->SourceBitmap().size(), QSize(900, 700));
    EXPECT_EQ(Ranges(), QSize(900, 700));
    EXPECT_EQ(form1->Image1->Picture().Size(), QSize(900, 700));
    EXPECT_NEAR(qRed(form1->SourceBitmap().pixel(15, 15)), 0, 8);

    next = bmp;
    form1->ToolButton1->click();
    EXPECT_EQ(offered, jpeg);
    EXPECT_EQ(form1->SourceBitmap().size(), QSize(640, 480));
    EXPECT_EQ(form1->SourceBitmap().pixel(300, 200), Fixture(640, 480).pixel(300, 200));

    // Cancelling changes nothing.
    TOpenPictureDialog::SetHook([](TOpenPictureDialog&) { return false; });
    form1->ToolButton1->click();
    EXPECT_EQ(Ranges(), QSize(640, 480));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(Loading, ExtensionDecidesTheDecoderInAnyCase)
{
    struct Case {
        const char* name;
        const char* format; // nullptr: JPEG from the project's encoder
    };
    const Case cases[] = {{"UPPER.JPG", nullptr},
                          {"long.jpeg", nullptr},
                          {"Mixed.Jpeg", nullptr},
                          {"UPPER.BMP", "BMP"},
                          {"dotted.name.bmp", "BMP"}};
    int width = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++width;
        const QString name = QString::fromLatin1(c.name);
        const QString path =
            c.format ? WriteImage(name, width, 50, c.format) : WriteJpeg(name, width, 50);
        form1->LoadPicture(path);
        EXPECT_EQ(form1->SourceBitmap().size(), QSize(width, 50));
        EXPECT_EQ(Ranges(), QSize(width, 50));
    }
}

TEST_F(Loading, FailuresKeepWhatWasDoneBeforeThem)
{
    const QString good = WriteJpeg(QStringLiteral("good.jpg"), 300, 200);
    form1->LoadPicture(good);
    const qint64 before = form1->SourceBitmap().cacheKey();

    QByteArray corrupt = EncodeJpeg(Fixture(500, 400), 90);
    corrupt.truncate(corrupt.size() / 3);
    struct Case {
        QString path;
        const char* startOfMessage;
    };
    const Case cases[] = {
        {WriteBytes(QStringLiteral("cut.jpg"), corrupt), nullptr},
        {WriteBytes(QStringLiteral("junk.bmp"), QByteArray("BMnot a bitmap at all")), nullptr},
        {WriteBytes(QStringLiteral("notes.xyz"), QByteArray("hello")), nullptr},
        {Dir.filePath(QStringLiteral("missing.jpg")), nullptr},
        {WriteBytes(QStringLiteral("cut.png"), WritePng(500, 400).left(200)), nullptr},
        // The bitmap reader takes this height as signed (one row, top-down), the probe as
        // unsigned (65535 rows): shown, it would be cut from rows that are not there.
        {WriteBytes(QStringLiteral("upside.bmp"),
                    QByteArray::fromHex("424d220000000000000000001a0000000c0000000200ffff0100"
                                        "18000000ff00ff000000")),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Boxes.clear();
        // Commands reach the default error display through the same guard as the buttons.
        Guarded([&] { form1->LoadPicture(c.path); });
        ASSERT_EQ(ErrorTexts().size(), 1u);
        EXPECT_FALSE(ErrorTexts()[0].isEmpty());
        EXPECT_EQ(form1->SourceBitmap().cacheKey(), before);
        EXPECT_EQ(Ranges(), QSize(300, 200));
        EXPECT_EQ(form1->OpenPictureDialog1.FileName, c.path);
        EXPECT_TRUE(ErrorTexts()[0].contains(QFileInfo(c.path).fileName()))
            << ErrorTexts()[0].toStdString();
    }
}

TEST_F(Loading, OtherFormatsReplaceThePictureTheViewAndTheRangesTogether)
{
    form1->LoadPicture(WriteJpeg(QStringLiteral("first.jpg"), 300, 200));
    const struct {
        const char* name;
        const char* format;
        QSize size;
    } cases[] = {{"other.png", "PNG", {1200, 900}},
                 {"scan.tif", "TIFF", {640, 480}},
                 {"clip.webp", "WEBP", {320, 240}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form1->LoadPicture(
            WriteImage(QString::fromLatin1(c.name), c.size.width(), c.size.height(), c.format));
        EXPECT_TRUE(Boxes.empty());
        EXPECT_EQ(form1->SourceBitmap().size(), c.size);
        EXPECT_EQ(Ranges(), c.size);
        EXPECT_EQ(form1->Image1->Picture().Size(), c.size);
    }
    // What is cut is what is shown (the WebP is lossy).
    EXPECT_LE(qGreen(form1->SourceBitmap().pixel(15, 15)), 8);
}

// A picture with transparency is shown and cut over white, as the area outside a
// picture is, and the frame shows on it.
TEST_F(Loading, TransparentPicturesAreShownAndCutOverWhite)
{
    QImage picture(200, 100, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 0, 0));
    QPainter(&picture).fillRect(100, 0, 100, 100, QColor(255, 0, 0, 128));
    const QString path = Dir.filePath(QStringLiteral("clear.png"));
    ASSERT_TRUE(picture.save(path, "PNG"));
    form1->LoadPicture(path);
    form1->SpinEdit1->SetValue(150);
    form1->SpinEdit2->SetValue(40);
    form1->Frame().SetFramePictureRect(QRect(20, 30, 150, 40));
    form1->ToolButton2->click();
    ASSERT_TRUE(form3->isVisible());

    // The view's pixels as the picture gives them, not dimmed outside the frame.
    form1->FrameOverlay1->SetDimPercent(0);
    const QImage view = form1->ScrollBox1->Client()->grab().toImage();
    const QImage cut = form3->Image1->grab().toImage();
    const struct {
        const char* what;
        QImage image;
        QPoint clear;   // a transparent pixel
        QPoint halfRed; // a pixel of 50 % red
    } cases[] = {
        {"view", view, {60, 10}, {150, 10}},
        {"cut", cut, {40, 20}, {130, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.image.pixel(c.clear) & 0xFFFFFF, 0xFFFFFFu);
        const QRgb red = c.image.pixel(c.halfRed);
        EXPECT_EQ(qRed(red), 255);
        EXPECT_NEAR(qGreen(red), 127, 1);
        EXPECT_NEAR(qBlue(red), 127, 1);
    }
    // The frame's line, black, on the white of the clear part.
    EXPECT_EQ(view.pixel(20 + 2, 30 + 20) & 0xFFFFFF, 0u);
}

// A phone's photo, stored sideways with a wide-gamut profile, opens upright with it; an
// AVIF dropped on the window is asked about as any picture but a JPEG or BMP, and opens.
TEST_F(Loading, PhonesAndBrowsersPicturesOpenUpright)
{
    const QByteArray p3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    const QString heic = Dir.filePath(QStringLiteral("phone.heic"));
    QFile file(heic);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(MakeHeif(OrientationImage(300, 200), {.Orientation = 6, .IccProfile = p3}));
    file.close();
    form1->LoadPicture(heic);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(form1->SourceBitmap().size(), QSize(200, 300));
    EXPECT_EQ(Ranges(), QSize(200, 300));
    EXPECT_EQ(form1->Image1->Picture().Size(), QSize(200, 300));
    EXPECT_EQ(form1->SourceBitmap().colorSpace().iccProfile(), p3);
    // The band along the photo's top is on the right, upright.
    EXPECT_GT(qGreen(form1->SourceBitmap().pixel(195, 150)), 150);
    EXPECT_LT(qGreen(form1->SourceBitmap().pixel(5, 150)), 90);

    const QString avif = Dir.filePath(QStringLiteral("web.avif"));
    QFile web(avif);
    ASSERT_TRUE(web.open(QIODevice::WriteOnly));
    web.write(MakeHeif(OrientationImage(160, 90),
                       {.Codec = THeifCodec::Av1, .Orientation = 1, .IccProfile = {}}));
    web.close();
    Answers = {TModalResult::Yes};
    Drop({avif});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Kind, TMessageKind::Confirmation);
    EXPECT_EQ(Ranges(), QSize(160, 90));
    EXPECT_FALSE(form1->SourceBitmap().colorSpace().isValid());
}

TEST_F(Loading, DropsLoadExactlyOneFileAndAskAboutOtherExtensions)
{
    const QString jpeg = WriteJpeg(QStringLiteral("drop.jpg"), 420, 310);
    const QString png = WriteImage(QStringLiteral("drop.png"), 800, 600, "PNG");

    Drop({jpeg, jpeg});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Kind, TMessageKind::Error);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("ファイルは１つだけドロップしてください"));
    EXPECT_TRUE(form1->SourceBitmap().isNull());

    Boxes.clear();
    Drop({jpeg});
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(form1->SourceBitmap().size(), QSize(420, 310));
    EXPECT_EQ(form1->OpenPictureDialog1.FileName, jpeg);

    Boxes.clear();
    Answers = {TModalResult::No};
    Drop({png});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Kind, TMessageKind::Confirmation);
    const QStringList lines = Boxes[0].Text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
              QStringLiteral("読み込みファイルの拡張子は、.jpgか.bmpですが継続しますか？"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("[") + png + QStringLiteral("]"));
    EXPECT_EQ(Ranges(), QSize(420, 310));

    Answers = {TModalResult::Yes};
    Drop({png});
    EXPECT_EQ(Ranges(), QSize(800, 600));
    EXPECT_EQ(form1->SourceBitmap().size(), QSize(800, 600));
}

TEST_F(Loading, SmallerPicturePullsTheScrollPositionsBackAndTheFrameStaysOnThePicture)
{
    form1->LoadPicture(WriteJpeg(QStringLiteral("big.jpg"), 3000, 2000));
    TScrollBox* box = form1->ScrollBox1;
    box->SetHorzPosition(2000);
    box->SetVertPosition(1500);
    const QPoint framePicturePos(box->HorzPosition() + form1->TrackBox1->Left(),
                                 box->VertPosition() + form1->TrackBox1->Top());
    EXPECT_EQ(framePicturePos, QPoint(40, 16));

    form1->LoadPicture(WriteJpeg(QStringLiteral("small.jpg"), 1000, 800));
    const QSize visible = box->Client()->size();
    EXPECT_EQ(box->HorzPosition(), std::max(0, 1000 - visible.width()));
    EXPECT_EQ(box->VertPosition(), std::max(0, 800 - visible.height()));
    EXPECT_EQ(QPoint(box->HorzPosition() + form1->TrackBox1->Left(),
                     box->VertPosition() + form1->TrackBox1->Top()),
              framePicturePos);
    // The view shows the picture from its origin wherever the content is scrolled.
    EXPECT_EQ(form1->Image1->pos(), QPoint(-box->HorzPosition(), -box->VertPosition()));
}

TEST_F(Loading, LoadingWhileBannersAreStoredAsksWhetherToClearThem)
{
    form1->LoadPicture(WriteJpeg(QStringLiteral("first.jpg"), 900, 600));
    form1->ToolButton3->click();
    form1->ToolButton3->click();
    ASSERT_EQ(form1->Banners().Count(), 2);
    ASSERT_TRUE(form3->isVisible());
    Boxes.clear();

    Answers = {TModalResult::No};
    form1->LoadPicture(WriteJpeg(QStringLiteral("second.jpg"), 700, 500));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("登録した画像をクリアしますか？"));
    EXPECT_EQ(form1->Banners().Count(), 2);
    EXPECT_TRUE(form1->SpinEdit5->isEnabled());
    EXPECT_TRUE(form3->isVisible());
    EXPECT_EQ(form1->SourceBitmap().size(), QSize(700, 500));

    Answers = {TModalResult::Yes};
    form1->LoadPicture(WriteJpeg(QStringLiteral("third.jpg"), 640, 480));
    EXPECT_EQ(form1->Banners().Count(), 0);
    EXPECT_FALSE(form1->SpinEdit5->isEnabled());
    EXPECT_FALSE(form1->tbIncPhotoNo->isEnabled());
    EXPECT_FALSE(form3->isVisible());
    EXPECT_TRUE(form1->Commands().CurrentBanner().IsEmpty());
    EXPECT_EQ(form1->SourceBitmap().size(), QSize(640, 480));
}

// A picture that takes its time: the loader waits on the worker thread until the test
// lets it go, so the test can look at the window while the load runs.
TEST_F(Loading, SlowLoadsKeepTheWindowGoingShowProgressAndCanBeCancelled)
{
    struct TCase {
        const char* name;
        bool cancel;
    };
    for (const TCase c : {TCase{"finished", false}, TCase{"cancelled", true}}) {
        SCOPED_TRACE(c.name);
        form1->LoadPicture(WriteJpeg(QStringLiteral("old.jpg"), 900, 600));
        ASSERT_EQ(form1->SourceBitmap().size(), QSize(900, 600));

        auto release = std::make_shared<QSemaphore>();
        const int frameLeft = form1->TrackBox1->Left();
        TForm1::SetPictureLoader([release](const QString&, TOrientationRule) {
            // Proceeds after a minute in any case, so that a load on the window's own thread
            // fails this test instead of hanging it.
            release->tryAcquire(1, 60000);
            QImage picture(900, 600, QImage::Format_RGB32);
            picture.fill(Qt::red);
            return picture;
        });
        bool sawProgress = false;
        bool oldPictureMeanwhile = false;
        int ticks = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            ++ticks; // timers run: the window's events go on during the load
            QProgressDialog* progress = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<QProgressDialog*>(widget); p && p->isVisible())
                    progress = p;
            if (!progress || sawProgress)
                return;
            sawProgress = true;
            oldPictureMeanwhile = form1->SourceBitmap().size() == QSize(900, 600);
            // A command given meanwhile is held back: nothing is cut.
            QTest::mouseClick(form1->ToolButton3, Qt::LeftButton);
            QTest::keyClick(form1.get(), Qt::Key_Right);
            if (c.cancel)
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            else
                release->release();
        });
        watch.start(20);
        form1->LoadPicture(Dir.filePath(QStringLiteral("slow.jpg")));
        watch.stop();
        release->release();
        QThreadPool::globalInstance()->waitForDone();
        TForm1::SetPictureLoader({});

        EXPECT_TRUE(sawProgress);
        EXPECT_TRUE(oldPictureMeanwhile);
        EXPECT_GT(ticks, 1);
        EXPECT_EQ(form1->Banners().Count(), 0);
        EXPECT_EQ(form1->SourceBitmap().pixel(0, 0) == qRgb(255, 0, 0), !c.cancel);
        EXPECT_EQ(form1->TrackBox1->Left(), frameLeft);
    }
}

// A failure on the worker thread reaches the window as the loader's own error.
TEST_F(Loading, AnErrorOnTheWorkerThreadIsTheLoadersError)
{
    form1->LoadPicture(WriteJpeg(QStringLiteral("old.jpg"), 900, 600));
    const QString broken = WriteBytes(QStringLiteral("broken.jpg"), QByteArray("\xff\xd8\xff", 3));
    try {
        form1->LoadPicture(broken);
        ADD_FAILURE() << "no error raised";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(broken.toStdString()), std::string::npos) << e.what();
    }
    EXPECT_EQ(form1->SourceBitmap().size(), QSize(900, 600));
}

} // namespace
