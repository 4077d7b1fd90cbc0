// The window's "follow the orientation tag" command: photos open upright unless the user
// has turned it off, the choice comes back at the next start, and what is cut and saved
// is the picture as shown.
#include "tests/gui/AppFixture.h"
#include "tests/support/ExifBlocks.h"

#include "controls/TrackBox.h"
#include "core/CutGeometry.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "gui/views/StatusLine.h"
#include "gui/windows/Form3.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureLoader.h"

#include <QAction>
#include <QFile>

namespace {

// A 300 x 120 photo whose camera was turned a quarter (orientation 6): upright it is
// 120 x 300.
QString WriteTurnedPhoto(const QString& path)
{
    QImage stored(300, 120, QImage::Format_RGB32);
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x)
            stored.setPixel(x, y, qRgb(x & 0xff, (y * 2) & 0xff, 0x60));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(WithApp1(EncodeJpeg(stored, 92), ExifPayload(6)));
    return path;
}

class Orientation : public AppFixture {
protected:
    QAction* Command() const { return form1->tbFollowOrientation->defaultAction(); }
    void CloseAndStart()
    {
        ASSERT_TRUE(form1->close());
        RestartWindows();
    }
};

TEST_F(Orientation, PhotosOpenUprightOrAsStoredAsTheCommandSays)
{
    EXPECT_TRUE(Command()->isCheckable());
    EXPECT_TRUE(Command()->isChecked());
    EXPECT_EQ(form1->tbFollowOrientation->toolTip(), QStringLiteral("Exif の向きに従う"));
    EXPECT_FALSE(form1->tbFollowOrientation->icon().isNull());

    const QString photo = WriteTurnedPhoto(Dir.filePath(QStringLiteral("photo.jpg")));
    form1->LoadPicture(photo);
    EXPECT_EQ(form1->SourceBitmap().size(), QSize(120, 300));
    EXPECT_TRUE(form1->StatusLine1->PictureText().contains(QStringLiteral("120")))
        << form1->StatusLine1->PictureText().toStdString();

    // Off: the photo shown opens again with the stored pixels, and so does the next one.
    form1->tbFollowOrientation->click();
    EXPECT_FALSE(Command()->isChecked());
    const QImage stored = LoadPictureFile(photo, TOrientationRule::AsStored);
    EXPECT_EQ(form1->SourceBitmap(), stored);
    EXPECT_TRUE(form1->StatusLine1->PictureText().contains(QStringLiteral("300")))
        << form1->StatusLine1->PictureText().toStdString();
    form1->LoadPicture(photo);
    EXPECT_EQ(form1->SourceBitmap(), stored);
    form1->tbFollowOrientation->click();
    EXPECT_EQ(form1->SourceBitmap(), LoadPictureFile(photo));
}

// A picture without an orientation tag stays as it is: no new load, no question about
// the stored banners.
TEST_F(Orientation, APictureWithoutATagIsNotOpenedAgain)
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    Load(picture);
    form1->SpinEdit1->SetValue(50);
    form1->SpinEdit2->SetValue(40);
    form1->ToolButton3->click();
    ASSERT_EQ(form1->Banners().Count(), 1);
    const qint64 key = form1->SourceBitmap().cacheKey();
    form1->tbFollowOrientation->click();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(form1->Banners().Count(), 1);
    EXPECT_EQ(form1->SourceBitmap().cacheKey(), key);
}

TEST_F(Orientation, TheChoiceComesBackAtTheNextStart)
{
    form1->tbFollowOrientation->click();
    CloseAndStart();
    EXPECT_FALSE(Command()->isChecked());
    QFile file(SettingsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().split('\n').contains("FollowOrientation=False\r"));
    file.close();

    form1->tbFollowOrientation->click();
    CloseAndStart();
    EXPECT_TRUE(Command()->isChecked());
}

// Anything but "False" is the default, upright.
TEST_F(Orientation, OddValuesInTheSettingsFileMeanUpright)
{
    for (const char* value : {"false", "0", "", "False \x81"}) {
        SCOPED_TRACE(value);
        StopWindows();
        QFile file(SettingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("FollowOrientation=") + value +
                   "\r\n\t#_KWDivKeyValues_#\t\t#_KWDivMultiLine_#\t\t#_KWDivComponent_#\t\r\n");
        file.close();
        StartWindows();
        EXPECT_TRUE(Command()->isChecked());
    }
}

// A banner cut from a turned photo is the part of the upright picture under the frame,
// and the window saves it as the command line writes it (CommandLineTest compares the
// launcher's quick cut with the same bytes).
TEST_F(Orientation, CutsAndSavesTheUprightPicture)
{
    const QString photo = WriteTurnedPhoto(Dir.filePath(QStringLiteral("photo.jpg")));
    form1->LoadPicture(photo);
    form1->SpinEdit1->SetValue(100);
    form1->SpinEdit2->SetValue(80);
    form1->Frame().SetFramePictureRect(QRect(10, 150, 100, 80));
    form1->ToolButton2->click();
    const QImage expected = CutBanner(LoadPictureFile(photo), 10, 150, 100, 80).ToImage();
    EXPECT_EQ(form1->Commands().CurrentBanner().ToImage(), expected);

    const QString saved = Dir.filePath(QStringLiteral("banner.jpg"));
    TSavePictureDialog::SetHook([&](TSavePictureDialog& dialog) {
        dialog.FileName = saved;
        dialog.FilterIndex = 1;
        return true;
    });
    form1->ToolButton12->click();
    TSavePictureDialog::SetHook({});
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), EncodeJpeg(expected, 100));
}

} // namespace
