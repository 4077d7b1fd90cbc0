#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "fileio/SafeFile.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "gui/windows/Form3.h"
#include "tests/gui/AppFixture.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

// Starts and ends the program's windows the way the entry does, against one settings file.
class Restart : public AppFixture {
protected:
    void SetUp() override
    {
        InstallAnswers();
        SettingsFile = Dir.filePath(QStringLiteral("bannercut.ini"));
    }

    bool Close()
    {
        const bool closed = form1->close();
        StopWindows();
        return closed;
    }
};

TEST_F(Restart, FirstStartKeepsTheDesignValuesAndClosingWritesTheFile)
{
    StartWindows();
    EXPECT_EQ(form1->SpinEdit1->Value(), 600);
    EXPECT_EQ(form1->SpinEdit2->Value(), 200);
    EXPECT_EQ(form1->SpinEdit3->Value(), 2);
    EXPECT_EQ(form1->SpinEdit4->Value(), 2);
    // The design size, or as wide as the tool bar when that is wider in this font.
    EXPECT_EQ(form1->size(), QSize(std::max(755, form1->minimumWidth()), 415));
    EXPECT_FALSE(QFile::exists(SettingsFile));
    EXPECT_TRUE(Close());

    QFile file(SettingsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains(
        "<!--SpinEdit1.value\t_Props_\t-->600<!--/SpinEdit1.value\t_Props_\t-->\r\n"));
    EXPECT_TRUE(
        text.contains("<!--SpinEdit4.value\t_Props_\t-->2<!--/SpinEdit4.value\t_Props_\t-->"));
    EXPECT_TRUE(text.startsWith("Form1.Pos="));
    // Twenty-seven lines: the four windows' bounds, then the sections with the twenty-four
    // blocks (the four boxes, the open, save and save-all folders, the save filter, the
    // frame colour, the save-all format, the eleven encoder choices with the size cap, and
    // the guides, the dimming and the safe zones of the view).
    EXPECT_EQ(text.count("\r\n"), 27);
    EXPECT_TRUE(text.contains("<!--ExportOptions1.JpegQuality\t_Props_\t-->100<!--"));
    EXPECT_TRUE(text.contains("<!--ExportOptions1.AvifQuality\t_Props_\t-->60<!--"));
    EXPECT_TRUE(text.contains("<!--ExportOptions1.Chroma\t_Props_\t-->420<!--"));
    EXPECT_TRUE(text.contains("\r\nForm2.Pos="));
    EXPECT_TRUE(text.contains("\r\nForm3.Pos="));
    EXPECT_TRUE(text.contains("\r\nFormOverview.Pos="));
    EXPECT_TRUE(text.endsWith("\r\n"));
}

// A settings file that cannot be written gives one error box at close, naming the
// file and the reason; the window closes all the same.
TEST_F(Restart, SettingsThatCannotBeWrittenWarnOnceAtClose)
{
    QFile blocker(Dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsFile = Dir.filePath(QStringLiteral("plain/bannercut.ini"));
    StartWindows();
    EXPECT_TRUE(Close());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Kind, TMessageKind::Error);
    EXPECT_EQ(Boxes[0].Text, SettingsFile + QStringLiteral("\r\n設定ファイルを保存できません。") +
                                 QString::fromStdString(SystemErrorText(ENOTDIR)));
}

TEST_F(Restart, BoxesAndWindowBoundsComeBackAtTheNextStart)
{
    StartWindows();
    form1->SpinEdit1->SetValue(640);
    form1->SpinEdit2->SetValue(150);
    form1->SpinEdit3->SetValue(5);
    form1->SpinEdit4->SetValue(7);
    // As wide as the tool bar at least.
    const int width = std::max(900, form1->minimumWidth());
    form1->setGeometry(120, 90, width, 500);
    form2->setGeometry(250, 150, 500, 300);
    form3->setGeometry(300, 200, 400, 180);
    ASSERT_TRUE(Close());

    StartWindows();
    EXPECT_EQ(form1->SpinEdit1->Value(), 640);
    EXPECT_EQ(form1->SpinEdit2->Value(), 150);
    EXPECT_EQ(form1->SpinEdit3->Value(), 5);
    EXPECT_EQ(form1->SpinEdit4->Value(), 7);
    // The boxes are set through their setters, so the frame follows.
    EXPECT_EQ(form1->TrackBox1->Width(), 640);
    EXPECT_EQ(form1->TrackBox1->Height(), 150);
    EXPECT_EQ(form1->geometry(), QRect(120, 90, width, 500));
    EXPECT_EQ(form2->geometry(), QRect(250, 150, 500, 300));
    EXPECT_EQ(form3->geometry(), QRect(300, 200, 400, 180));
    EXPECT_FALSE(form2->isVisible());
    EXPECT_FALSE(form3->isVisible());
}

TEST_F(Restart, DialogFoldersSaveFilterAndFrameColourComeBack)
{
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("pictures")));
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("banners")));
    const QString picture = Dir.filePath(QStringLiteral("pictures/p.bmp"));
    ASSERT_TRUE(QImage(700, 300, QImage::Format_RGB32).save(picture, "BMP"));
    const QColor colour(200, 30, 90);

    StartWindows();
    TOpenPictureDialog::SetHook([&](TOpenPictureDialog& dialog) {
        dialog.FileName = picture;
        return true;
    });
    TSavePictureDialog::SetHook([&](TSavePictureDialog& dialog) {
        dialog.FileName = Dir.filePath(QStringLiteral("banners/b"));
        dialog.FilterIndex = 2;
        return true;
    });
    TColorDialog::SetHook([&](TColorDialog& dialog) {
        dialog.Color = colour;
        return true;
    });
    TSaveAllDialog::SetHook([&](TSaveAllDialog& dialog) {
        dialog.Folder = Dir.path();
        dialog.Format = TBannerFormat::Bmp;
        return true;
    });
    form1->ToolButton1->click();
    form1->ToolButton3->click();
    form1->ToolButton12->click();
    form1->ToolButton13->click();
    form1->ToolButton16->click();
    TOpenPictureDialog::SetHook({});
    TSavePictureDialog::SetHook({});
    TColorDialog::SetHook({});
    TSaveAllDialog::SetHook({});
    ASSERT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("p_1.bmp"))));
    ASSERT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("banners/b.bmp"))));
    ASSERT_TRUE(Close());

    StartWindows();
    EXPECT_EQ(form1->OpenPictureDialog1.InitialDir(), Dir.filePath(QStringLiteral("pictures")));
    EXPECT_TRUE(form1->OpenPictureDialog1.FileName.isEmpty());
    EXPECT_EQ(form1->SavePictureDialog1.InitialDir(), Dir.filePath(QStringLiteral("banners")));
    EXPECT_EQ(form1->SavePictureDialog1.FilterIndex, 2);
    EXPECT_EQ(form1->TrackBox1->TrackColor(), colour);
    EXPECT_EQ(form1->ColorDialog1.Color, colour) << "the colour dialog starts from it";
    EXPECT_EQ(form1->SaveAllDialog1.Folder, Dir.path());
    EXPECT_EQ(form1->SaveAllDialog1.Format, TBannerFormat::Bmp);
}

TEST_F(Restart, AnOlderSettingsFileWithoutTheNewBlocksStillLoads)
{
    // As an earlier version wrote it: the boxes and the bounds only.
    QFile file(SettingsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Form1.Pos=10\t20\t800\t450\r\n\t#_KWDivKeyValues_#\t\t#_KWDivMultiLine_#\t"
               "<!--SpinEdit1.value\t_Props_\t-->640<!--/SpinEdit1.value\t_Props_\t-->\r\n"
               "<!--SavePictureDialog1.FilterIndex\t_Props_\t-->9"
               "<!--/SavePictureDialog1.FilterIndex\t_Props_\t-->\r\n"
               "\t#_KWDivComponent_#\t\r\n");
    file.close();
    StartWindows();
    EXPECT_EQ(form1->SpinEdit1->Value(), 640);
    // The stored bounds, as wide as the tool bar at least.
    EXPECT_EQ(form1->geometry(), QRect(10, 20, std::max(800, form1->minimumWidth()), 450));
    EXPECT_TRUE(form1->OpenPictureDialog1.InitialDir().isEmpty());
    EXPECT_TRUE(form1->SavePictureDialog1.InitialDir().isEmpty());
    // A filter the dialog does not have falls back to the first.
    EXPECT_EQ(form1->SavePictureDialog1.FilterIndex, 1);
    EXPECT_EQ(form1->TrackBox1->TrackColor(), QColor(Qt::black));
    EXPECT_TRUE(form1->SaveAllDialog1.Folder.isEmpty());
    EXPECT_EQ(form1->SaveAllDialog1.Format, TBannerFormat::Jpeg);
}

// The encoder's choices the save dialogs share come back; from a file edited by hand, a
// quality above 100 is read as 100, and what is no quality, chroma or flag is ignored.
TEST_F(Restart, ExportChoicesComeBackAndOddValuesAreClampedOrIgnored)
{
    const TExportOptions chosen{.JpegQuality = 70,
                                .Progressive = true,
                                .OptimizeCoding = true,
                                .Chroma = TChroma::Full444,
                                .WebpQuality = 40,
                                .WebpLossless = true,
                                .ConvertToSrgb = true};
    StartWindows();
    form1->ExportOptions1.SetOptions(chosen);
    ASSERT_TRUE(Close());
    StartWindows();
    EXPECT_EQ(form1->ExportOptions1.Options(TBannerFormat::Jpeg), chosen);
    ASSERT_TRUE(Close());

    const auto block = [](const char* property, const char* value) {
        const QByteArray name = QByteArray("ExportOptions1.") + property + "\t_Props_\t-->";
        return "<!--" + name + value + "<!--/" + name + "\r\n";
    };
    const struct {
        const char* JpegQuality;
        const char* WebpQuality;
        const char* Chroma;
        const char* Progressive;
        TExportOptions Expected;
    } cases[] = {
        {"250", "abc", "422", "yes", {.JpegQuality = 100}},
        {"0", "-7", "", "True", {.Progressive = true}},
        {"1", "2147483648", "444", "False", {.JpegQuality = 1, .Chroma = TChroma::Full444}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.JpegQuality);
        QFile file(SettingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Form1.Pos=10\t20\t800\t450\r\n\t#_KWDivKeyValues_#\t\t#_KWDivMultiLine_#\t" +
                   block("JpegQuality", c.JpegQuality) + block("WebpQuality", c.WebpQuality) +
                   block("Chroma", c.Chroma) + block("Progressive", c.Progressive) +
                   "\t#_KWDivComponent_#\t\r\n");
        file.close();
        StartWindows();
        EXPECT_EQ(form1->ExportOptions1.Options(TBannerFormat::Jpeg), c.Expected);
        ASSERT_TRUE(Close());
    }
}

TEST_F(Restart, ASettingsFileThatCannotBeWrittenStillLetsTheWindowClose)
{
    SettingsFile = Dir.filePath(QStringLiteral("missing-folder/bannercut.ini"));
    StartWindows();
    form1->SpinEdit1->SetValue(321);
    EXPECT_TRUE(Close());
    EXPECT_FALSE(QFile::exists(SettingsFile));
}

TEST_F(Restart, OddSettingsFileLeavesTheDesignValues)
{
    QFile file(SettingsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!--SpinEdit1.value\t_Props_\t-->abc<!--/SpinEdit1.value\t_Props_\t-->\r\n"
               "\x81\x82\x83 garbage \0 bytes\r\nForm1=x\ty\r\n");
    file.close();
    StartWindows();
    EXPECT_EQ(form1->SpinEdit2->Value(), 200);
    EXPECT_EQ(form1->SpinEdit3->Value(), 2);
    // The design size, or as wide as the tool bar when that is wider in this font.
    EXPECT_EQ(form1->size(), QSize(std::max(755, form1->minimumWidth()), 415));
}

} // namespace
