// The settings file: its layout, loading with sections missing, named values
// and window bounds.

#include "controls/SpinEdit.h"
#include "kwlib/KWIniFile.h"
#include "kwlib/KWTextUtils.h"
#include "kwlib/KWUtility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kKV = "\t#_KWDivKeyValues_#\t";
const std::string kML = "\t#_KWDivMultiLine_#\t";
const std::string kCO = "\t#_KWDivComponent_#\t";

std::string SpinBlock(int Number, const std::string& Value)
{
    return MakeTagBlock("SpinEdit" + std::to_string(Number) + ".value\t_Props_\t", Value);
}

std::string MultiLineBlock(const std::string& Key, const std::string& Value)
{
    return MakeTagBlock(Key + "\t_KWTags_\t", Value);
}

// The program's three windows and four spin edits around a settings file in a
// temporary folder, the spin edits registered as in the program.
class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Temp.isValid());
        for (int I = 0; I < 3; ++I) {
            Forms[I] = std::make_unique<QWidget>();
            Forms[I]->setObjectName(QStringLiteral("Form%1").arg(I + 1));
        }
        Forms[0]->setGeometry(88, 112, 763, 449);
        Forms[1]->setGeometry(140, 160, 658, 428);
        Forms[2]->setGeometry(200, 300, 767, 304);
        const int Values[] = {600, 200, 2, 2};
        for (int I = 0; I < 4; ++I) {
            Spins[I] = std::make_unique<TSpinEdit>();
            Spins[I]->setObjectName(QStringLiteral("SpinEdit%1").arg(I + 1));
            Spins[I]->SetValue(Values[I]);
        }
        Ini = MakeIni();
    }

    std::unique_ptr<TKWIniFile> MakeIni()
    {
        auto File = std::make_unique<TKWIniFile>(FileName);
        for (const auto& Spin : Spins)
            File->AddComponent(Spin.get(), "value", skPlain);
        return File;
    }
    void WriteFile(const std::string& Bytes)
    {
        QFile File(QString::fromStdString(FileName));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
    }
    std::string ReadFile()
    {
        QFile File(QString::fromStdString(FileName));
        return File.open(QIODevice::ReadOnly) ? File.readAll().toStdString() : "<missing>";
    }
    std::vector<int> SpinValues() const
    {
        std::vector<int> Values;
        for (const auto& Spin : Spins)
            Values.push_back(Spin->Value());
        return Values;
    }

    QTemporaryDir Temp;
    std::string FileName = QFile::encodeName(Temp.path() + "/bannercut.ini").toStdString();
    std::unique_ptr<QWidget> Forms[3];
    std::unique_ptr<TSpinEdit> Spins[4];
    std::unique_ptr<TKWIniFile> Ini;
};

const std::string kWorkedExample = "Form1.Pos=88\t112\t763\t449\r\n"
                                   "Form2.Pos=140\t160\t658\t428\r\n"
                                   "Form3.Pos=200\t300\t767\t304" +
                                   kKV + kML + SpinBlock(1, "600") + "\r\n" + SpinBlock(2, "200") +
                                   "\r\n" + SpinBlock(3, "2") + "\r\n" + SpinBlock(4, "2") + kCO +
                                   "\r\n";

TEST_F(Program, FirstCloseWritesTheSixLineFile)
{
    EXPECT_FALSE(Ini->LoadFromFile());
    for (const auto& Form : Forms)
        Ini->StoreFormBounds(Form.get());
    EXPECT_TRUE(Ini->SaveToFile());
    EXPECT_EQ(ReadFile(), kWorkedExample);
}

TEST_F(Program, NextStartRestoresValuesAndBounds)
{
    WriteFile(kWorkedExample);
    for (const auto& Spin : Spins)
        Spin->SetValue(1);
    for (const auto& Form : Forms)
        Form->setGeometry(0, 0, 100, 100);

    EXPECT_TRUE(Ini->LoadFromFile());
    for (const auto& Form : Forms)
        Ini->RestoreFormBounds(Form.get(), false);
    EXPECT_EQ(SpinValues(), std::vector<int>({600, 200, 2, 2}));
    EXPECT_EQ(Forms[0]->geometry(), QRect(88, 112, 763, 449));
    EXPECT_EQ(Forms[2]->geometry(), QRect(200, 300, 767, 304));
    EXPECT_EQ(Ini->ReadString("form2.pos"), "140\t160\t658\t428");
}

TEST_F(Program, LoadReadsWhatTheMarkersAllow)
{
    const std::string Keys = "a=1\r\nb=2";
    const std::string Multi = MultiLineBlock("m", "x\r\ny");
    const std::string Components = SpinBlock(1, "7");
    struct TCase {
        const char* Name;
        std::string Text;
        const char* A;
        const char* M;
        int Spin1;
    };
    const TCase Cases[] = {
        {"AllMarkers", Keys + kKV + Multi + kML + Components + kCO + "\r\n", "1", "x\r\ny", 7},
        // The multi-line section is then everything in front of its marker, key lines included.
        {"NoKeyListMarker", Keys + Multi + kML + Components + kCO + "\r\n", "", "x\r\ny", 7},
        {"NoMultiLineMarker", Keys + kKV + Multi + Components + kCO + "\r\n", "1", "", 7},
        {"NoComponentMarker", Keys + kKV + Multi + kML + Components + "\r\n", "1", "x\r\ny", 600},
        {"NoMarkerAtAll", Keys + "\r\n" + Multi + Components + "\r\n", "", "", 600},
        {"EmptyFile", "", "", "", 600},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Spins[0]->SetValue(600);
        Ini = MakeIni();
        Ini->WriteString("a", "old");
        Ini->WriteString("m", "old\r\nmulti");
        WriteFile(Case.Text);
        EXPECT_TRUE(Ini->LoadFromFile());
        EXPECT_EQ(Ini->ReadString("a"), Case.A);
        EXPECT_EQ(Ini->ReadString("m"), Case.M);
        EXPECT_EQ(Spins[0]->Value(), Case.Spin1);
    }
}

TEST_F(Program, ComponentWithoutItsBlockKeepsItsValue)
{
    WriteFile("Form1.Pos=1\t2\t3\t4" + kKV + kML + SpinBlock(1, "601") + "\r\n" +
              SpinBlock(2, "201") + "\r\n" + SpinBlock(4, "9") + kCO + "\r\n");
    Spins[2]->SetValue(5);
    EXPECT_TRUE(Ini->LoadFromFile());
    EXPECT_EQ(SpinValues(), std::vector<int>({601, 201, 5, 9}));
}

TEST_F(Program, MissingFileChangesNothing)
{
    Ini->WriteString("a", "kept");
    Spins[0]->SetValue(5);
    EXPECT_FALSE(Ini->LoadFromFile());
    EXPECT_EQ(Ini->ReadString("a"), "kept");
    EXPECT_EQ(Spins[0]->Value(), 5);
}

// Root reads every file: while it lives, the process checks files with the rights of
// an ordinary user (uid 65534) instead. Harmless when not root.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() : FWasRoot(geteuid() == 0)
    {
        if (FWasRoot && seteuid(65534) != 0)
            ADD_FAILURE() << "cannot take an ordinary user's rights";
    }
    ~AsOrdinaryUser()
    {
        if (FWasRoot && seteuid(0) != 0)
            std::abort();
    }

private:
    bool FWasRoot;
};

TEST_F(Program, UnreadableFileReadsAsTextWithoutMarkers)
{
    WriteFile(kWorkedExample);
    // The folder may be searched by anyone, so only the file's own rights refuse the read.
    ::chmod(QFile::encodeName(Temp.path()).constData(), 0711);
    QFile::setPermissions(QString::fromStdString(FileName), QFileDevice::WriteOwner);
    Ini->WriteString("Form1.Pos", "1\t2\t3\t4");
    Spins[0]->SetValue(5);
    {
        AsOrdinaryUser User;
        EXPECT_TRUE(Ini->LoadFromFile());
    }
    EXPECT_EQ(Ini->ReadString("Form1.Pos"), "");
    EXPECT_EQ(Spins[0]->Value(), 5);
}

// A hostile settings file of line feeds with the sections at its end: past the
// size limit it is not read and the close writes a fresh file; just inside it,
// it loads like any other.
TEST_F(Program, OversizedFileIsNotReadAndIsReplacedAtClose)
{
    std::vector<QWidget*> Windows;
    for (const auto& Form : Forms)
        Windows.push_back(Form.get());
    const std::string Sections =
        "Form1.Pos=1\t2\t3\t4" + kKV + kML + SpinBlock(1, "7") + kCO + "\r\n";
    struct TCase {
        const char* Name;
        std::uintmax_t Size;
        int Spin1;
        const char* Bounds;
    };
    const TCase Cases[] = {
        {"just inside the limit", TKWIniFile::MaxFileSize, 7, "1\t2\t3\t4"},
        {"one byte past it", TKWIniFile::MaxFileSize + 1, 600, ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Spins[0]->SetValue(600);
        Ini = MakeIni();
        WriteFile(std::string(Case.Size - Sections.size(), '\n') + Sections);
        EXPECT_TRUE(Ini->LoadFromFile());
        EXPECT_EQ(Spins[0]->Value(), Case.Spin1);
        EXPECT_EQ(Ini->ReadString("Form1.Pos"), Case.Bounds);
    }
    // The oversized file is replaced by a fresh one at close.
    Spins[0]->SetValue(600);
    EXPECT_TRUE(Ini->StoreAllAndSave(Windows));
    EXPECT_EQ(ReadFile(), kWorkedExample);
}

TEST_F(Program, SaveThatCannotWriteReportsFalseAndKeepsWhatIsThere)
{
    const QString Blocker = Temp.path() + "/blocker";
    ASSERT_TRUE(QDir().mkpath(Blocker));
    TKWIniFile OnFolder(QFile::encodeName(Blocker).toStdString());
    EXPECT_FALSE(OnFolder.SaveToFile());
    EXPECT_TRUE(QFileInfo(Blocker).isDir());
    TKWIniFile InMissingFolder(QFile::encodeName(Temp.path() + "/missing/x.ini").toStdString());
    EXPECT_FALSE(InMissingFolder.SaveToFile());
}

TEST_F(Program, BoundsFieldsFallBackOneByOne)
{
    struct TCase {
        const char* Stored; // nullptr: no value at all
        bool KeepSize;
        QRect Expected;
    };
    const TCase Cases[] = {
        {"10\t20", false, QRect(10, 20, 400, 300)},
        {"abc\t20\t300\t200", false, QRect(50, 20, 300, 200)},
        {"1\t2\t300\t200", true, QRect(1, 2, 400, 300)},
        {"-5\t-6\t310\t210\t99", false, QRect(-5, -6, 310, 210)},
        {"\t\t\t", false, QRect(50, 60, 400, 300)},
        {nullptr, false, QRect(50, 60, 400, 300)},
        // Values past what a window can have are clamped before any sum.
        {"0\t2147483647\t100\t200", false, QRect(0, 16777215, 100, 200)},
        {"2147483647\t-2147483648\t2147483647\t-2147483648", false,
         QRect(16777215, -16777215, 16777215, 0)},
        {"-2147483648\t0\t2147483647\t2147483647", true, QRect(-16777215, 0, 400, 300)},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Stored ? Case.Stored : "(none)");
        TKWIniFile File(FileName);
        if (Case.Stored)
            File.WriteString("Form1.Pos", Case.Stored);
        Forms[0]->setGeometry(50, 60, 400, 300);
        File.RestoreFormBounds(Forms[0].get(), Case.KeepSize);
        EXPECT_EQ(Forms[0]->geometry(), Case.Expected);
    }
}

TEST_F(Program, MaximisedWindowStoresItsNormalRectangle)
{
    QWidget& Form = *Forms[0];
    Form.setGeometry(100, 120, 300, 200);
    Form.show();
    Form.showMaximized();
    QCoreApplication::processEvents();
    if (Form.geometry() == QRect(100, 120, 300, 200))
        GTEST_SKIP() << "this platform does not maximise windows";
    const TFormBounds Bounds = GetFormBounds(&Form);
    EXPECT_EQ(Bounds.WindowState, wsMaximized);
    Ini->StoreFormBounds(&Form);
    EXPECT_EQ(Ini->ReadString("Form1.Pos"), "100\t120\t300\t200");
}

TEST_F(Program, MultiLineValuesLiveInTheirOwnSection)
{
    Ini->WriteString("Note", "single");
    Ini->WriteString("Note", "\r\nfirst\r\nsecond\r\n");
    EXPECT_EQ(Ini->ReadString("Note"), "first\r\nsecond");
    Ini->WriteString("Note", "third\r\nfourth");
    EXPECT_EQ(Ini->ReadString("Note"), "third\r\nfourth");
    ASSERT_TRUE(Ini->SaveToFile());
    EXPECT_EQ(ReadFile().substr(0, kKV.size() + 1), kKV + "<"); // no key-list item left
    EXPECT_EQ(ReadFile().find("first"), std::string::npos);

    // A single-line write takes the key list again, which reading prefers.
    Ini->WriteString("Note", "plain");
    EXPECT_EQ(Ini->ReadString("Note"), "plain");
}

TEST_F(Program, KeyInOtherCaseReplacesTheItemAndMovesItToTheEnd)
{
    Ini->WriteString("Width", "1");
    Ini->WriteString("Height", "2");
    Ini->WriteString("WIDTH", "3");
    EXPECT_EQ(Ini->ReadString("width"), "3");
    ASSERT_TRUE(Ini->SaveToFile());
    EXPECT_EQ(ReadFile().substr(0, 18), "Height=2\r\nWIDTH=3\t");
}

TEST(IniFileName, ExtensionIsReplacedOrAppended)
{
    EXPECT_EQ(IniFileNameFor("/opt/bc/bannercut"), "/opt/bc/bannercut.ini");
    EXPECT_EQ(IniFileNameFor("/opt/bc/cutter.bin"), "/opt/bc/cutter.ini");
    EXPECT_EQ(IniFileNameFor("/opt/b.c/bannercut"), "/opt/b.c/bannercut.ini");
    const QString Expected = QCoreApplication::applicationDirPath() + "/" +
                             QFileInfo(QCoreApplication::applicationFilePath()).fileName() + ".ini";
    EXPECT_EQ(TKWIniFile().FileName(), QFile::encodeName(Expected).toStdString());
}

} // namespace
