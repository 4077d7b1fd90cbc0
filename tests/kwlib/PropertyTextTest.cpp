// Property texts over the meta-object system, the code page 932 boundary, the
// property-grid items and the page-control reset.

#include "controls/SpinEdit.h"
#include "kwlib/Cp932.h"
#include "kwlib/KWTextUtils.h"
#include "kwlib/KWUtility.h"
#include "tests/kwlib/TestComponents.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

struct TPropertyCase {
    const char* Name;
    const char* PropName;
    std::string Written;
    std::string ReadBack;
};

void PrintTo(const TPropertyCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class PropertyTextKinds : public ::testing::TestWithParam<TPropertyCase> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(PropertyTextKinds, WrittenTextReadsBack)
{
    TTestComponent Component;
    SetPropertyText(&Component, GetParam().PropName, "", GetParam().Written);
    EXPECT_EQ(GetPropertyText(&Component, GetParam().PropName, ""), GetParam().ReadBack);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PropertyTextKinds,
    ::testing::Values(
        TPropertyCase{"Integer", "Count", "42", "42"},
        TPropertyCase{"IntegerNameInOtherCase", "count", "-7", "-7"},
        TPropertyCase{"IntegerNotANumber", "Count", "4x", "0"},
        TPropertyCase{"IntegerEmpty", "Count", "", "0"},
        TPropertyCase{"IntegerTooLarge", "Count", "2147483648", "0"},
        TPropertyCase{"UnsignedFullRange", "Mask", "4294967295", "4294967295"},
        TPropertyCase{"Enumeration", "Align", "alClient", "alClient"},
        TPropertyCase{"BooleanTrue", "Enabled", "True", "True"},
        TPropertyCase{"BooleanFalse", "Enabled", "False", "False"},
        TPropertyCase{"Float", "Ratio", "2.5", "2.5"},
        TPropertyCase{"FloatExponent", "Ratio", "1E20", "1e+20"},
        TPropertyCase{"FloatNotANumber", "Ratio", "abc", "0"},
        TPropertyCase{"String", "Caption", "a\tb", "a\tb"},
        TPropertyCase{"StringsEveryBreakKind", "Lines", "a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd\r\n"},
        TPropertyCase{"StringsEmptyLineInside", "Lines", "a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
        TPropertyCase{"StringsEmpty", "Lines", "", ""},
        TPropertyCase{"ColourRed", "Colour", "255", "255"},
        TPropertyCase{"ColourNone", "Colour", "536870911", "536870911"},
        TPropertyCase{"PointHasNoText", "Origin", "1", ""},
        TPropertyCase{"Int64HasNoText", "Big", "5", ""},
        TPropertyCase{"MissingProperty", "NoSuchProp", "x", ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PropertyText, ColourUsesBlueGreenRedOrder)
{
    TTestComponent Component;
    Component.Colour = QColor(1, 2, 3);
    EXPECT_EQ(GetPropertyText(&Component, "Colour", ""), std::to_string(1 + 2 * 256 + 3 * 65536));
    SetPropertyText(&Component, "Colour", "", std::to_string(0xFF0000));
    EXPECT_EQ(Component.Colour, QColor(Qt::blue));
}

TEST(PropertyText, UnknownIdentifierLeavesPropertyUnchanged)
{
    TTestComponent Component;
    Component.Align = TTestComponent::alTop;
    Component.Enabled = true;
    SetPropertyText(&Component, "Align", "", "alNowhere");
    SetPropertyText(&Component, "Enabled", "", "Yes");
    SetPropertyText(&Component, "Enabled", "", "");
    EXPECT_EQ(Component.Align, TTestComponent::alTop);
    EXPECT_TRUE(Component.Enabled);
}

TEST(PropertyText, FloatIsShortestFormWithFifteenDigitsInTheLocale)
{
    TTestComponent Component;
    QLocale::setDefault(QLocale::c());
    Component.Ratio = 1.0 / 3.0;
    EXPECT_EQ(GetPropertyText(&Component, "Ratio", ""), "0.333333333333333");
    Component.Ratio = 1234567.0;
    EXPECT_EQ(GetPropertyText(&Component, "Ratio", ""), "1234567");

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Component.Ratio = 2.5;
    EXPECT_EQ(GetPropertyText(&Component, "Ratio", ""), "2,5");
    SetPropertyText(&Component, "Ratio", "", "0,25");
    EXPECT_EQ(Component.Ratio, 0.25);
    QLocale::setDefault(QLocale::system());
}

TEST(PropertyText, WritingGoesThroughTheSetter)
{
    TSpinEdit Spin;
    Spin.SetMinValue(1);
    Spin.SetMaxValue(700);
    Spin.SetValue(600);
    QSignalSpy Changes(&Spin, &TSpinEdit::OnChange);
    SetPropertyText(&Spin, "value", "", "900");
    EXPECT_EQ(Spin.Value(), 700);
    EXPECT_EQ(Changes.count(), 1);
    EXPECT_EQ(GetPropertyText(&Spin, "VALUE", ""), "700");
}

TEST(Cp932, ConvertsAtThePropertyBoundary)
{
    // "日本語テキスト", and "ソ表" whose second bytes are 0x5C (a backslash on its own).
    const std::string Japanese = "\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67";
    const std::string TrailBackslash = "\x83\x5C\x95\x5C";
    TTestComponent Component;
    Component.Caption = QStringLiteral(u"日本語テキスト");
    EXPECT_EQ(GetPropertyText(&Component, "Caption", ""), Japanese);
    SetPropertyText(&Component, "Caption", "", TrailBackslash);
    EXPECT_EQ(Component.Caption, QStringLiteral(u"ソ表"));
    SetPropertyText(&Component, "Lines", "", Japanese + "\r\n" + TrailBackslash);
    EXPECT_EQ(Component.Lines,
              QStringList({QStringLiteral(u"日本語テキスト"), QStringLiteral(u"ソ表")}));
}

TEST(Cp932, UnconvertibleTextIsSubstitutedNotRefused)
{
    EXPECT_EQ(ToCp932(QStringLiteral(u"a\U0001F600b\u20ACc")), "a?b?c");
    EXPECT_EQ(FromCp932("a\xFF"
                        "b\x81"),
              QStringLiteral(u"a\uFFFDb\uFFFD"));
    EXPECT_EQ(ToCp932(QString()), "");
}

// --- property-grid items ---------------------------------------------------------

const std::string kItemKey = "0123456789ABCDEF";

class GridItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host = Grid->Add(QStringLiteral("Host"));
        Host->SetValue(QStringLiteral("example"));
        Alt = Grid->Add(QStringLiteral("Alt"));
        Alt->SetValue(QStringLiteral("shown"));
        Alt->SetAltValue(QStringLiteral("stored"));
        Alt->SetUseAltValue(true);
        Secret = Grid->Add(QStringLiteral("Secret"));
        Secret->SetIsPassword(true);
        Secret->SetPasswordKey(QString::fromStdString(kItemKey));
        Secret->SetPassword(QStringLiteral("pw"));
        Path = Grid->Add(QStringLiteral("Path"));
        Path->SetIsPath(true);
    }

    TTestComponent Component;
    TKWGridItems* Grid = Component.Grid();
    TKWGridItem* Host = nullptr;
    TKWGridItem* Alt = nullptr;
    TKWGridItem* Secret = nullptr;
    TKWGridItem* Path = nullptr;
    const std::string Folder = ToCp932(ExecutableFolder());
};

TEST_F(GridItems, LookupErrorsCarryTheirMessages)
{
    const auto MessageOf = [](auto Call) {
        try {
            Call();
        } catch (const EKWError& Error) {
            return std::string(Error.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(MessageOf([&] { GridItemAt(Grid, -1); }), "Items[-1]: Invalid Index");
    EXPECT_EQ(MessageOf([&] { GridItemAt(Grid, 4); }), "Items[4]: Invalid Index");
    EXPECT_EQ(GridItemAt(Grid, 3), Path);
    EXPECT_EQ(MessageOf([&] { FindGridItem(Grid, " nope "); }), "Names[ nope ] Not Found");
    EXPECT_EQ(FindGridItem(Grid, " hOST\t"), Host);
}

TEST_F(GridItems, ItemTextFollowsItsFlags)
{
    Path->SetValue(ExecutableFolder() + "/a;" + ExecutableFolder() + "/b");
    EXPECT_EQ(GetPropertyText(&Component, "Grid", "Host"), "example");
    EXPECT_EQ(GetPropertyText(&Component, "Grid", "Alt"), "stored");
    EXPECT_EQ(GetPropertyText(&Component, "Grid", "Secret"), EncodePassword("pw", kItemKey));
    EXPECT_EQ(GetPropertyText(&Component, "Grid", "Path"),
              std::string(kRunningFolderMarker) + "/a;" + kRunningFolderMarker + "/b");
    EXPECT_EQ(GetPropertyText(&Component, "Grid", "Unknown"), "");
}

TEST_F(GridItems, WholeCollectionIsOneBlockPerItem)
{
    const std::string Text = GetPropertyText(&Component, "Grid", "");
    EXPECT_EQ(Text, MakeTagBlock("Host", "example") + MakeTagBlock("Alt", "stored") +
                        MakeTagBlock("Secret", EncodePassword("pw", kItemKey)) +
                        MakeTagBlock("Path", ""));

    // Every item is written; one whose block is missing gets the empty text.
    SetPropertyText(&Component, "Grid", "", MakeTagBlock("Alt", "new alt"));
    EXPECT_EQ(Host->Value(), "");
    EXPECT_EQ(Alt->AltValue(), "new alt");
    EXPECT_EQ(Alt->Value(), "shown");
}

TEST_F(GridItems, SettingAPasswordStoresItAndNotifiesOnce)
{
    QSignalSpy Changes(Grid, &TKWGridItems::ItemChanged);
    const std::string Stored = EncodePassword("_new pw", kItemKey);
    SetGridItemValue(Grid, "Secret", Stored);
    EXPECT_EQ(Secret->Password(), "_new pw");
    EXPECT_EQ(Secret->Value(), "(Password)");
    SetGridItemValue(Grid, "Secret", Stored);
    SetGridItemValue(Grid, "Host", "example");
    EXPECT_EQ(Changes.count(), 1);
    EXPECT_EQ(GetGridItemValue(Grid, "Secret"), Stored);
}

TEST_F(GridItems, PathMarkerIsReplacedWhateverItsCase)
{
    SetGridItemValue(Grid, "Path", "\t{$RUNNINGFOLDER}\t/x|\t{$RunningFolder}\t/y");
    EXPECT_EQ(ToCp932(Path->Value()), Folder + "/x|" + Folder + "/y");
}

TEST(PageControls, EveryTabWidgetOfEveryWindowTurnsToItsFirstPage)
{
    const auto AddPages = [](QTabWidget* Pages) {
        for (int I = 0; I < 3; ++I)
            Pages->addTab(new QWidget, QString::number(I));
        Pages->setCurrentIndex(2);
        return Pages;
    };
    QWidget First;
    QWidget Second;
    auto* Direct = AddPages(new QTabWidget(&First));
    auto* Nested = AddPages(new QTabWidget(new QWidget(&Second)));
    TKWUtility().ResetPageControls();
    EXPECT_EQ(Direct->currentIndex(), 0);
    EXPECT_EQ(Nested->currentIndex(), 0);
}

} // namespace
