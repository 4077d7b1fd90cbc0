// The program's settings file as the window writes it and the command line reads it.
#include "settings/ProgramSettings.h"
#include "settings/ExportSettings.h"

#include "kwlib/KWIniFile.h"
#include "kwlib/KWSettingsPlace.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The settings file of this test program, where ReadProgramSettings looks; removed
// before and after each case.
class ProgramSettings : public testing::Test {
protected:
    void SetUp() override { Remove(); }
    void TearDown() override { Remove(); }

    void Remove() const { std::filesystem::remove_all(Path); }

    QByteArray Bytes() const
    {
        QFile file(QString::fromStdString(Path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    const std::string Path = SettingsFileNameFor(RunningProgramPlace());
};

TEST_F(ProgramSettings, TheCommandLineReadsWhatTheWindowWrote)
{
    struct {
        const char* Name;
        TOrientationRule Rule;
        std::vector<TSizePreset> Sizes;
    } const cases[] = {
        {"as stored, two sizes",
         TOrientationRule::AsStored,
         {{"ロゴ [横長]", {40, 30}}, {"a=b;c", {20, 10}}}},
        {"upright, no sizes", TOrientationRule::Upright, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            TKWIniFile window(Path);
            WriteOrientationRule(window, c.Rule);
            WriteSavedSizes(window, c.Sizes);
            ASSERT_TRUE(window.SaveToFile());
        }
        const TProgramSettings read = ReadProgramSettings();
        EXPECT_EQ(read.Orientation, c.Rule);
        EXPECT_EQ(read.SavedSizes, c.Sizes);
        Remove();
    }
}

// Odd files read as the defaults (or as much as reads whole), and the reader makes and
// changes nothing.
TEST_F(ProgramSettings, OddFilesGiveTheDefaultsAndAreLeftAlone)
{
    struct {
        const char* Name;
        const char* Orientation; // nullptr: no such line
        const char* Sizes;
        TOrientationRule Rule;
        std::size_t SizeCount;
    } const cases[] = {
        {"lower-case false", "false", nullptr, TOrientationRule::Upright, 0},
        {"empty value", "", nullptr, TOrientationRule::Upright, 0},
        {"a number", "0", nullptr, TOrientationRule::Upright, 0},
        {"sizes half broken", "False", "Shop:600x200;bad;x:0x5;Wide:2000x100",
         TOrientationRule::AsStored, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            TKWIniFile file(Path);
            if (c.Orientation)
                file.WriteString("FollowOrientation", c.Orientation);
            if (c.Sizes)
                file.WriteString("SizePresets", c.Sizes);
            ASSERT_TRUE(file.SaveToFile());
        }
        const QByteArray before = Bytes();
        const TProgramSettings read = ReadProgramSettings();
        EXPECT_EQ(read.Orientation, c.Rule);
        EXPECT_EQ(read.SavedSizes.size(), c.SizeCount);
        EXPECT_EQ(Bytes(), before);
        Remove();
    }

    // No file, and a folder in its place.
    EXPECT_EQ(ReadProgramSettings().Orientation, TOrientationRule::Upright);
    EXPECT_FALSE(std::filesystem::exists(Path));
    ASSERT_TRUE(std::filesystem::create_directory(Path));
    EXPECT_TRUE(ReadProgramSettings().SavedSizes.empty());
    EXPECT_TRUE(std::filesystem::is_directory(Path));
}

// The encoder's choices keep the names older files hold them under.
TEST_F(ProgramSettings, ExportChoicesComeBackFromTheFile)
{
    TExportSettings written;
    TExportOptions options;
    options.JpegQuality = 83;
    options.Chroma = TChroma::Full444;
    options.WebpLossless = true;
    written.SetOptions(options);
    {
        TKWIniFile file(Path);
        AddExportChoices(file, written);
        ASSERT_TRUE(file.SaveToFile());
    }
    EXPECT_TRUE(Bytes().contains("<!--ExportOptions1.JpegQuality\t_Props_\t-->83"));

    TExportSettings read;
    TKWIniFile file(Path);
    AddExportChoices(file, read);
    ASSERT_TRUE(file.LoadFromFile());
    EXPECT_EQ(read.Options(TBannerFormat::Jpeg), written.Options(TBannerFormat::Jpeg));
}

} // namespace
