// The component property stocker: stock names, the component section, the
// stock kinds and the file entries.

#include "controls/SpinEdit.h"
#include "kwlib/Cp932.h"
#include "kwlib/KWComponentStocker.h"
#include "kwlib/KWTextUtils.h"
#include "kwlib/KWUtility.h"
#include "tests/kwlib/TestComponents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::string Block(const std::string& StockName, const std::string& Value)
{
    return MakeTagBlock(StockName + "\t_Props_\t", Value) + "\r\n";
}

std::string Bytes(const QString& Path)
{
    const QByteArray Name = QFile::encodeName(Path);
    return std::string(Name.constData(), static_cast<std::size_t>(Name.size()));
}

std::string ReadFile(const std::string& Path)
{
    QFile File(QFile::decodeName(QByteArray::fromStdString(Path)));
    if (!File.open(QIODevice::ReadOnly))
        return "<missing>";
    return File.readAll().toStdString();
}

TEST(Stocker, StockNamesAreComposedOrGiven)
{
    struct TCase {
        const char* PropName;
        const char* ItemName;
        TStockKind Kind;
        const char* Explicit;
        const char* Expected;
    };
    const TCase Cases[] = {
        {"value", "", skPlain, "", "SpinEdit1.value"},
        {"value", "", skFile, "", "SpinEdit1-value.prop"},
        {"Grid", "Host", skPassword, "", "SpinEdit1.Grid[Host]"},
        {"Grid", "Host", skFile, "", "SpinEdit1-Grid[Host].prop"},
        {"value", "", static_cast<TStockKind>(3), "", "SpinEdit1.value"},
        {"value", "", skFile, "my.txt", "my.txt"},
        {"value", "", skPath, "Size", "Size"},
    };
    TTestComponent Component(QStringLiteral("SpinEdit1"));
    TKWComponentStocker Stocker;
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Expected);
        const int Index =
            Stocker.Add(&Component, Case.PropName, Case.ItemName, Case.Kind, Case.Explicit);
        EXPECT_EQ(Index, Stocker.Count() - 1);
        EXPECT_EQ(Stocker.Item(Index).FStockName, Case.Expected);
    }
}

// The program's four spin edits holding 600, 200, 2 and 2, registered in order.
struct TFourSpinEdits {
    TFourSpinEdits()
    {
        const int Values[] = {600, 200, 2, 2};
        for (int I = 0; I < 4; ++I) {
            Spins[I] = std::make_unique<TSpinEdit>();
            Spins[I]->setObjectName(QStringLiteral("SpinEdit%1").arg(I + 1));
            Spins[I]->SetValue(Values[I]);
            Stocker.Add(Spins[I].get(), "value", "", skPlain);
        }
    }
    std::vector<int> ValuesNow() const
    {
        std::vector<int> Values;
        for (const auto& Spin : Spins)
            Values.push_back(Spin->Value());
        return Values;
    }

    std::unique_ptr<TSpinEdit> Spins[4];
    TKWComponentStocker Stocker;
};

TEST(Stocker, CaptureGivesOneBlockPerEntryEachEndedByCrLf)
{
    TFourSpinEdits Program;
    const std::string Text = Program.Stocker.CaptureAll();
    EXPECT_EQ(Text, "<!--SpinEdit1.value\t_Props_\t-->600<!--/SpinEdit1.value\t_Props_\t-->\r\n"
                    "<!--SpinEdit2.value\t_Props_\t-->200<!--/SpinEdit2.value\t_Props_\t-->\r\n"
                    "<!--SpinEdit3.value\t_Props_\t-->2<!--/SpinEdit3.value\t_Props_\t-->\r\n"
                    "<!--SpinEdit4.value\t_Props_\t-->2<!--/SpinEdit4.value\t_Props_\t-->\r\n");
    EXPECT_EQ(Text.find("\r\n") + 2, 68u);
}

TEST(Stocker, ApplyGoesByTheNameNotTheBlock)
{
    struct TCase {
        const char* Name;
        std::string Text;
        std::vector<int> Expected;
    };
    const TCase Cases[] = {
        {"EmptyText", "", {600, 200, 2, 2}},
        {"AllBlocks",
         Block("SpinEdit1.value", "1") + Block("SpinEdit2.value", "2") +
             Block("SpinEdit3.value", "3") + Block("SpinEdit4.value", "4"),
         {1, 2, 3, 4}},
        {"NameAbsentKeepsValue",
         Block("SpinEdit1.value", "11") + Block("SpinEdit4.value", "44"),
         {11, 200, 2, 44}},
        {"NamePresentBlockMissingGivesEmpty", Block("SpinEdit1.value2", "9"), {0, 200, 2, 2}},
        {"LineBreaksAroundValueAreTrimmed",
         Block("SpinEdit2.value", "\r\n600\r\n"),
         {600, 600, 2, 2}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TFourSpinEdits Program;
        Program.Stocker.ApplyAll(Case.Text);
        EXPECT_EQ(Program.ValuesNow(), Case.Expected);
    }
}

TEST(Stocker, EqualStockNamesBothTakeTheFirstBlock)
{
    TTestComponent A(QStringLiteral("A"));
    TTestComponent B(QStringLiteral("B"));
    TKWComponentStocker Stocker;
    Stocker.Add(&A, "Count", "", skPlain, "Same");
    Stocker.Add(&B, "Count", "", skPlain, "Same");
    Stocker.ApplyAll(Block("Same", "5") + Block("Same", "6"));
    EXPECT_EQ(A.Count, 5);
    EXPECT_EQ(B.Count, 5);
}

TEST(Stocker, KindsStoreTheirFormsAndApplyBack)
{
    const QString Folder = ExecutableFolder();
    const std::string FolderText = ToCp932(Folder);
    const std::string Marker = kRunningFolderMarker;
    struct TCase {
        const char* Name;
        TStockKind Kind;
        QString Value;
        std::string Stored;
    };
    const TCase Cases[] = {
        {"Plain", skPlain, QStringLiteral("abc"), "abc"},
        {"UnnamedKindIsPlain", static_cast<TStockKind>(200), QStringLiteral("abc"), "abc"},
        {"Password", skPassword, QStringLiteral("_pass word"),
         EncodePassword("_pass word", kKWDefaultPasswordKey)},
        {"EmptyPassword", skPassword, QString(), ""},
        {"PathFirstOccurrenceOnly", skPath, Folder + "/a;" + Folder + "/b",
         Marker + "/a;" + FolderText + "/b"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TTestComponent Source;
        TTestComponent Target;
        Source.Caption = Case.Value;
        TKWComponentStocker Capture;
        Capture.Add(&Source, "Caption", "", Case.Kind);
        TKWComponentStocker Apply;
        Apply.Add(&Target, "Caption", "", Case.Kind);

        const std::string Text = Capture.CaptureAll();
        EXPECT_EQ(Text, Block("Comp.Caption", Case.Stored));
        Apply.ApplyAll(Text);
        EXPECT_EQ(Target.Caption, Case.Value);
    }
}

TEST(Stocker, PasswordKeyIsASettingThatNewEntriesTake)
{
    const std::string OtherKey = "ponmlkjihgfedcba";
    TTestComponent Component;
    Component.Caption = QStringLiteral("secret");
    TKWComponentStocker Stocker;
    EXPECT_EQ(Stocker.DefaultPasswordKey(), kKWDefaultPasswordKey);
    Stocker.Add(&Component, "Caption", "", skPassword, "Old");
    EXPECT_FALSE(Stocker.SetDefaultPasswordKey("too short"));
    ASSERT_TRUE(Stocker.SetDefaultPasswordKey(OtherKey));
    Stocker.Add(&Component, "Caption", "", skPassword, "New");

    EXPECT_EQ(Stocker.GetStockValue(0), EncodePassword("secret", kKWDefaultPasswordKey));
    EXPECT_EQ(Stocker.GetStockValue(1), EncodePassword("secret", OtherKey));
    Stocker.SetStockValue(1, EncodePassword("other", OtherKey));
    EXPECT_EQ(Component.Caption, "other");
}

TEST(Stocker, BadIndexAndDestroyedComponentAreHarmless)
{
    auto Component = std::make_unique<TTestComponent>();
    TKWComponentStocker Stocker;
    Stocker.Add(Component.get(), "Count", "", skPlain);
    EXPECT_EQ(Stocker.GetStockValue(-1), "");
    EXPECT_EQ(Stocker.GetStockValue(1), "");
    Stocker.SetStockValue(1, "5");
    Component.reset();
    EXPECT_EQ(Stocker.GetStockValue(0), "");
    Stocker.SetStockValue(0, "5");
    EXPECT_EQ(Stocker.CaptureAll(), Block("Comp.Count", ""));
}

class FileEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Temp.isValid());
        DataFolder = Bytes(Temp.path()) + "/data/sub/";
        Stocker.SetDataFolder(DataFolder);
    }

    QTemporaryDir Temp;
    std::string DataFolder;
    TKWComponentStocker Stocker;
    TTestComponent Component;
};

TEST_F(FileEntries, FileHoldsTheTextAndReadsBackWithCrLf)
{
    EXPECT_TRUE(QFileInfo(Temp.path() + "/data/sub").isDir());
    EXPECT_EQ(Stocker.DataFolder(), DataFolder);
    const std::string Absolute = Bytes(Temp.path()) + "/abs.txt";
    Component.Caption = QStringLiteral("hello");
    Component.Count = 5;
    Stocker.Add(&Component, "Caption", "", skFile);
    Stocker.Add(&Component, "Count", "", skFile, Absolute);

    EXPECT_EQ(Stocker.CaptureAll(), "");
    EXPECT_EQ(ReadFile(DataFolder + "Comp-Caption.prop"), "hello\r\n");
    EXPECT_EQ(ReadFile(Absolute), "5\r\n");

    Component.Caption.clear();
    Component.Count = 0;
    Stocker.ApplyAll("");
    EXPECT_EQ(Component.Caption, "hello\r\n");
    EXPECT_EQ(Component.Count, 0); // "5\r\n" does not read as an integer

    QFile::remove(Temp.path() + "/data/sub/Comp-Caption.prop");
    Stocker.ApplyAll("");
    EXPECT_EQ(Component.Caption, "hello\r\n");
}

TEST_F(FileEntries, CaptureStopsAtTheFirstFileThatCannotBeWritten)
{
    ASSERT_TRUE(
        QDir().mkpath(Temp.path() + "/data/sub/blocked")); // a folder where the file should go
    TTestComponent Later(QStringLiteral("Later"));
    Stocker.Add(&Component, "Count", "", skPlain);
    Stocker.Add(&Component, "Caption", "", skFile, "blocked");
    Stocker.Add(&Later, "Count", "", skPlain);
    Stocker.Add(&Later, "Caption", "", skFile);

    EXPECT_EQ(Stocker.CaptureAll(), Block("Comp.Count", "0"));
    EXPECT_FALSE(QFileInfo::exists(Temp.path() + "/data/sub/Later-Caption.prop"));
    EXPECT_TRUE(QFileInfo(Temp.path() + "/data/sub/blocked").isDir());
}

} // namespace
