#include "controls/TrackBox.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/SaveAllDialog.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "imaging/BmpCodec.h"
#include "imaging/JpegCodec.h"
#include "tests/gui/AppFixture.h"
#include "tests/gui/ModalDialog.h"
#include "tests/gui/SavedPictures.h"
#include "tests/support/JpegFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

namespace {

const QString kOverwriteQuestion =
    QStringLiteral("すでに同じファイル名が存在しますが保存しますか？");
const QString kNothingToSave = QStringLiteral("保存するバナーがありません");

enum class TFormat { Jpeg, Bmp, Png };

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The save dialog answered by the test: it records what it offered and takes the
// name and filter the "user" chose.
class Saving : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        TSavePictureDialog::SetHook([this](TSavePictureDialog& dialog) {
            Offered.emplace_back(dialog.FileName, dialog.FilterIndex);
            if (!Confirm)
                return false;
            OfferedOptions.push_back(dialog.Options);
            dialog.FileName = Typed;
            dialog.FilterIndex = Filter;
            if (Chosen)
                dialog.Options = *Chosen;
            return true;
        });
    }
    void TearDown() override
    {
        TSavePictureDialog::SetHook({});
        AppFixture::TearDown();
    }

    // Loads a picture and cuts a banner without storing it: the display shows it.
    void ShowABanner()
    {
        const QString path = Dir.filePath(QStringLiteral("picture.bmp"));
        ASSERT_TRUE(Gradient(900, 400).save(path, "BMP"));
        form1->LoadPicture(path);
        form1->Frame().SetFramePictureRect(QRect(30, 20, 600, 200));
        form1->ToolButton2->click();
        Banner = form1->Commands().CurrentBanner().ToImage();
        ASSERT_EQ(Banner.size(), QSize(600, 200));
    }

    void Save(const QString& typed, int filter)
    {
        Typed = typed;
        Filter = filter;
        form1->ToolButton12->click();
    }

    QStringList FilesInDir() const
    {
        QStringList files = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral("picture.bmp"));
        return files;
    }

    void ExpectWritten(const QString& path, TFormat format)
    {
        const QByteArray bytes = Contents(path);
        ASSERT_FALSE(bytes.isEmpty()) << path.toStdString();
        if (format == TFormat::Jpeg) {
            EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << path.toStdString();
            const QImage decoded = DecodeJpegFile(path);
            ASSERT_EQ(decoded.size(), Banner.size());
            EXPECT_LE(LargestChannelDifference(decoded, Banner), 6);
        } else if (format == TFormat::Png) {
            EXPECT_TRUE(bytes.startsWith("\x89PNG")) << path.toStdString();
            EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), Banner);
        } else {
            EXPECT_TRUE(bytes.startsWith("BM")) << path.toStdString();
            EXPECT_EQ(LoadBmpFile(path), Banner);
        }
    }

    QImage Banner;
    std::vector<std::pair<QString, int>> Offered;
    std::vector<TExportOptions> OfferedOptions;
    std::optional<TExportOptions> Chosen; // the encoder's choices the "user" makes
    bool Confirm = true;
    QString Typed;
    int Filter = 1;
};

TEST_F(Saving, ExtensionOrFilterDecidesNameAndFormat)
{
    ShowABanner();
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("v1.2")));
    struct Case {
        const char* typed;
        int filter;
        const char* written;
        TFormat format;
    };
    const Case cases[] = {
        {"banner", 1, "banner.jpg", TFormat::Jpeg},
        {"banner", 2, "banner.bmp", TFormat::Bmp},
        {"capitals.JPG", 2, "capitals.JPG", TFormat::Jpeg},
        {"bitmap.bmp", 1, "bitmap.bmp", TFormat::Bmp},
        {"long.jpeg", 2, "long.jpeg", TFormat::Jpeg},
        {"Mixed.JpEg", 3, "Mixed.JpEg", TFormat::Jpeg},
        {"lossless", 3, "lossless.png", TFormat::Png},
        {"other.PNG", 1, "other.PNG", TFormat::Png},
        {"wrong.gif", 1, "wrong.gif.jpg", TFormat::Jpeg},
        {"picture.bmp.tmp", 3, "picture.bmp.tmp.png", TFormat::Png},
        {"v1.2/inside", 1, "v1.2/inside.jpg", TFormat::Jpeg},
        {"unknown-filter", 0, "unknown-filter", TFormat::Bmp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString written = Dir.filePath(QString::fromUtf8(c.written));
        Save(Dir.filePath(QString::fromUtf8(c.typed)), c.filter);
        ExpectWritten(written, c.format);
        // The dialog keeps the name, extended, and the filter for the next time.
        EXPECT_EQ(form1->SavePictureDialog1.FileName, written);
        EXPECT_EQ(form1->SavePictureDialog1.FilterIndex, c.filter);
    }
    EXPECT_TRUE(Boxes.empty());
    // Each time the dialog proposes the banner's name, in the folder last saved to,
    // with the extension of the filter last chosen.
    ASSERT_EQ(Offered.size(), std::size(cases));
    EXPECT_EQ(Offered[0], std::make_pair(Dir.filePath(QStringLiteral("picture_30_20.jpg")), 1));
    EXPECT_EQ(Offered[1], std::make_pair(Dir.filePath(QStringLiteral("picture_30_20.jpg")), 1));
    EXPECT_EQ(Offered[2], std::make_pair(Dir.filePath(QStringLiteral("picture_30_20.bmp")), 2));
    EXPECT_EQ(Offered.back(),
              std::make_pair(Dir.filePath(QStringLiteral("v1.2/picture_30_20.jpg")), 1));
}

// The first save starts in the picture's folder unless a folder is remembered from an
// earlier run and still there; a cancel leaves nothing remembered.
TEST_F(Saving, FirstSaveStartsInThePicturesFolderWithTheBannersName)
{
    ShowABanner();
    const QString kept = Dir.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkdir(kept));
    const struct {
        const char* what;
        QString initialDir;
        int filter;
        QString offered;
    } cases[] = {
        {"nothing remembered", QString(), 1, Dir.filePath(QStringLiteral("picture_30_20.jpg"))},
        {"a remembered folder", kept, 3, kept + QStringLiteral("/picture_30_20.png")},
        {"a remembered folder since removed", Dir.filePath(QStringLiteral("gone")), 2,
         Dir.filePath(QStringLiteral("picture_30_20.bmp"))},
        {"no filter", QString(), 0, Dir.filePath(QStringLiteral("picture_30_20.jpg"))},
    };
    Confirm = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Offered.clear();
        form1->SavePictureDialog1.SetInitialDir(c.initialDir);
        form1->SavePictureDialog1.FilterIndex = c.filter;
        form1->ToolButton12->click();
        ASSERT_EQ(Offered.size(), 1u);
        EXPECT_EQ(Offered[0].first, c.offered);
        EXPECT_TRUE(form1->SavePictureDialog1.FileName.isEmpty());
        EXPECT_EQ(form1->SavePictureDialog1.InitialDir(), c.initialDir);
    }
    EXPECT_TRUE(FilesInDir().isEmpty());
}

TEST_F(Saving, OverwriteIsAskedAboutTheExtendedNameAndOnlyYesWrites)
{
    ShowABanner();
    const QString path = Dir.filePath(QStringLiteral("banner.jpg"));
    Write(path, "old contents");

    Answers = {TModalResult::No, TModalResult::Cancel};
    Save(Dir.filePath(QStringLiteral("banner")), 1);
    Save(Dir.filePath(QStringLiteral("banner")), 1);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Kind, TMessageKind::Confirmation);
    EXPECT_EQ(Boxes[0].Text, kOverwriteQuestion);
    EXPECT_EQ(Contents(path), QByteArray("old contents"));

    Save(Dir.filePath(QStringLiteral("banner")), 1);
    EXPECT_EQ(Boxes.size(), 3u);
    ExpectWritten(path, TFormat::Jpeg);
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("banner.jpg")});
}

TEST_F(Saving, FailedWriteShowsTheErrorAndKeepsTheOldFile)
{
    ShowABanner();
    // A missing folder.
    const QString missing = Dir.filePath(QStringLiteral("missing/banner.jpg"));
    Save(missing, 1);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(Boxes[0].Text.contains(missing));
    EXPECT_FALSE(QFile::exists(missing));

    // A full disk, made by a file size limit: the writer gets EFBIG part way through.
    struct Case {
        const char* name;
        TFormat format;
    };
    for (const Case& c : {Case{"full.jpg", TFormat::Jpeg}, Case{"full.bmp", TFormat::Bmp}}) {
        SCOPED_TRACE(c.name);
        const QString path = Dir.filePath(QString::fromUtf8(c.name));
        Write(path, "old contents");
        Boxes.clear();
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 4096;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        Save(path, 1);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        // The overwrite question, answered Yes, then the error.
        ASSERT_EQ(Boxes.size(), 2u);
        EXPECT_EQ(Boxes[1].Kind, TMessageKind::Error);
        EXPECT_TRUE(Boxes[1].Text.contains(path));
        EXPECT_EQ(Contents(path), QByteArray("old contents"));
    }
    // No temporary file is left behind.
    EXPECT_EQ(FilesInDir(), (QStringList{QStringLiteral("full.bmp"), QStringLiteral("full.jpg")}));
}

TEST_F(Saving, NothingShownMeansAMessageAndNoFile)
{
    form1->ToolButton12->click();
    ShowABanner();
    form1->ToolButton3->click();
    form1->ToolButton14->click(); // clear, answered Yes: the display is emptied
    form1->ToolButton12->click();

    ASSERT_EQ(Boxes.size(), 3u);
    for (std::size_t i : {0u, 2u}) {
        EXPECT_EQ(Boxes[i].Kind, TMessageKind::Plain);
        EXPECT_EQ(Boxes[i].Text, kNothingToSave);
    }
    EXPECT_TRUE(Offered.empty());

    // A cancelled dialog writes nothing and says nothing.
    form1->ToolButton2->click();
    Confirm = false;
    Save(Dir.filePath(QStringLiteral("cancelled")), 1);
    EXPECT_EQ(Offered.size(), 1u);
    EXPECT_EQ(Boxes.size(), 3u);
    EXPECT_TRUE(FilesInDir().isEmpty());
}

} // namespace

namespace {

// The choices made in the dialog reach the file in the format the name settles, and the
// next save, the save all included, starts from them.
TEST_F(Saving, TheDialogsChoicesReachTheFileAndAreOfferedAgain)
{
    ShowABanner();
    Chosen = TExportOptions{.JpegQuality = 40,
                            .Progressive = true,
                            .Chroma = TChroma::Full444,
                            .WebpLossless = true,
                            .ConvertToSrgb = true};
    Save(Dir.filePath(QStringLiteral("small")), 1);
    const QByteArray jpeg = Contents(Dir.filePath(QStringLiteral("small.jpg")));
    const std::optional<TJpegFrame> frame = JpegFrameOf(jpeg);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Marker, 0xC2);
    EXPECT_EQ(frame->LumaH, 1);
    EXPECT_LT(jpeg.size(), EncodeJpeg(Banner, 100).size() / 2);

    Save(Dir.filePath(QStringLiteral("exact")), 4);
    const QByteArray webp = Contents(Dir.filePath(QStringLiteral("exact.webp")));
    EXPECT_EQ(webp.mid(12, 4), "VP8L");
    EXPECT_EQ(QImage::fromData(webp, "WEBP").convertToFormat(QImage::Format_RGB32), Banner);

    ASSERT_EQ(OfferedOptions.size(), 2u);
    EXPECT_EQ(OfferedOptions[0], TExportOptions{}) << "the classic choices at first";
    EXPECT_EQ(OfferedOptions[1], *Chosen);
    std::optional<TExportOptions> saveAllOffered;
    TSaveAllDialog::SetHook([&](TSaveAllDialog& dialog) {
        saveAllOffered = dialog.Options;
        return false;
    });
    form1->ToolButton3->click(); // cut and store
    form1->ToolButton16->click();
    TSaveAllDialog::SetHook({});
    ASSERT_TRUE(saveAllOffered);
    EXPECT_EQ(saveAllOffered->JpegQuality, 40);
    EXPECT_TRUE(saveAllOffered->WebpLossless);
}

// Qt's own dialog, as the user sees it: the options area follows the typed extension and
// what is set there is what the file is written with.
TEST_F(Saving, TheOptionsAreaOfTheRealDialogFollowsTheFormatAndReachesTheFile)
{
    ShowABanner();
    TSavePictureDialog::SetHook({});
    bool answered = false;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = WaitForModalDialog<QFileDialog>();
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* jpegQuality = dialog->findChild<QSpinBox*>(QStringLiteral("JpegQuality"));
        auto* webpQuality = dialog->findChild<QSpinBox*>(QStringLiteral("WebpQuality"));
        auto* progressive = dialog->findChild<QCheckBox*>(QStringLiteral("Progressive"));
        auto* lossless = dialog->findChild<QCheckBox*>(QStringLiteral("WebpLossless"));
        auto* srgb = dialog->findChild<QCheckBox*>(QStringLiteral("ConvertToSrgb"));
        if (!name || !jpegQuality || !webpQuality || !progressive || !lossless || !srgb) {
            dialog->reject();
            FAIL() << "the dialog has no options area";
        }
        // The proposed name is a JPEG's.
        EXPECT_TRUE(jpegQuality->isEnabled());
        EXPECT_FALSE(lossless->isEnabled());
        EXPECT_EQ(jpegQuality->value(), 100);
        name->setText(QStringLiteral("typed.webp"));
        EXPECT_FALSE(jpegQuality->isEnabled());
        EXPECT_FALSE(progressive->isEnabled());
        EXPECT_TRUE(webpQuality->isEnabled());
        EXPECT_TRUE(lossless->isEnabled());
        EXPECT_TRUE(srgb->isEnabled());
        webpQuality->setValue(30);
        lossless->setChecked(true);
        EXPECT_FALSE(webpQuality->isEnabled()) << "lossless takes no quality";
        lossless->setChecked(false);
        answered = true;
        QMetaObject::invokeMethod(dialog, "accept"); // the save button
    });
    form1->ToolButton12->click();
    ASSERT_TRUE(answered);
    const QByteArray webp = Contents(Dir.filePath(QStringLiteral("typed.webp")));
    EXPECT_EQ(webp.mid(12, 4), "VP8 ");
    TExportOptions expected{.Format = TBannerFormat::Webp, .WebpQuality = 30};
    EXPECT_EQ(webp, EncodeBanner(form1->Commands().CurrentBanner(), expected));
    EXPECT_EQ(form1->ExportOptions1.WebpQuality(), 30);
}

} // namespace
