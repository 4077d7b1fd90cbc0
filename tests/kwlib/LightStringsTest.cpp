// TLightStrings: storage, name-value access, text and comma forms, files and streams.

#include "kwlib/LightStr.h"
#include "tests/kwlib/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

using Items = std::vector<std::string>;

Items ItemsOf(const TLightStrings& L)
{
    Items Out;
    for (int I = 0; I < L.Count(); ++I)
        Out.push_back(L.Get(I));
    return Out;
}

void Fill(TLightStrings& L, const Items& Values)
{
    for (const std::string& S : Values)
        L.Add(S);
}

// --- storage -------------------------------------------------------------------------

TEST(LightStrings, GrowsBy32Slots)
{
    TLightStrings L("=");
    EXPECT_EQ(L.Capacity(), 0);
    EXPECT_EQ(L.Add("first"), 0);
    EXPECT_EQ(L.Capacity(), 32);
    for (int I = 1; I < 32; ++I)
        L.Add(std::to_string(I));
    EXPECT_EQ(L.Capacity(), 32);
    EXPECT_EQ(L.Add("33rd"), 32);
    EXPECT_EQ(L.Capacity(), 64);
    EXPECT_EQ(L.Get(32), "33rd");

    L.Clear();
    EXPECT_EQ(L.Count(), 0);
    EXPECT_EQ(L.Capacity(), 0);
}

TEST(LightStrings, DeleteShiftsDownAndKeepsCapacity)
{
    TLightStrings L("=");
    Fill(L, {"a", "b", "c"});
    L.Delete(0);
    EXPECT_EQ(ItemsOf(L), (Items{"b", "c"}));
    EXPECT_EQ(L.Capacity(), 32);
    L.Delete(1);
    EXPECT_EQ(ItemsOf(L), (Items{"b"}));
    EXPECT_EQ(L.Add("d"), 1); // the freed slot is reused empty
    EXPECT_EQ(ItemsOf(L), (Items{"b", "d"}));
}

TEST(LightStrings, SetCountAddsEmptyItemsAndDropsTrailingOnes)
{
    TLightStrings L("=");
    Fill(L, {"a", "b"});
    L.SetCount(40);
    EXPECT_EQ(L.Capacity(), 40);
    EXPECT_EQ(L.Get(39), "");
    L.SetCount(1);
    L.SetCount(2);
    EXPECT_EQ(ItemsOf(L), (Items{"a", ""}));
}

TEST(LightStrings, FailedBoundChecksRaiseAndChangeNothing)
{
    const std::vector<std::pair<const char*, std::function<void(TLightStrings&)>>> Cases = {
        {"Get(-1)", [](TLightStrings& L) { L.Get(-1); }},
        {"Get(Count)", [](TLightStrings& L) { L.Get(3); }},
        {"Put(Count)", [](TLightStrings& L) { L.Put(3, "x"); }},
        {"Put(-1)", [](TLightStrings& L) { L.Put(-1, "x"); }},
        {"Delete(-1)", [](TLightStrings& L) { L.Delete(-1); }},
        {"Delete(Count)", [](TLightStrings& L) { L.Delete(3); }},
        {"SetCapacity below count", [](TLightStrings& L) { L.SetCapacity(2); }},
        {"SetCapacity negative", [](TLightStrings& L) { L.SetCapacity(-1); }},
        {"SetCapacity past limit",
         [](TLightStrings& L) { L.SetCapacity(TLightStrings::MaxListSize + 1); }},
        {"SetCount negative", [](TLightStrings& L) { L.SetCount(-1); }},
        {"SetCount past limit",
         [](TLightStrings& L) { L.SetCount(TLightStrings::MaxListSize + 1); }},
    };
    for (const auto& [Name, Operation] : Cases) {
        TLightStrings L("=");
        Fill(L, {"a", "b", "c"});
        try {
            Operation(L);
            ADD_FAILURE() << Name << ": no exception";
        } catch (const ELightStringsError& E) {
            EXPECT_STREQ(E.what(), kListIndexErrorMessage) << Name;
            EXPECT_EQ(E.Utf8Message(), "インデックスがリストの範囲を超えています") << Name;
        }
        EXPECT_EQ(ItemsOf(L), (Items{"a", "b", "c"})) << Name;
        EXPECT_EQ(L.Capacity(), 32) << Name;
    }
    EXPECT_EQ(std::string(kListIndexErrorMessage),
              "\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83\x58\x82\xaa\x83\x8a\x83\x58\x83\x67"
              "\x82\xcc\x94\xcd\x88\xcd\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7");
}

// --- name-value access ---------------------------------------------------------------

TEST(LightStrings, IndexOfNameAndGetValue)
{
    TLightStrings L("=");
    Fill(L, {"no separator", "Width=600", "a=b=c", "Name=", "width=700", "\x83=x=1", "=anonymous"});
    struct Case {
        std::string Name;
        int Index;
        std::string Value;
    };
    const std::vector<Case> Cases = {
        {"WIDTH", 1, "600"}, // case ignored, first of two wins
        {"a", 2, "b=c"},     // the first separator splits
        {"Name", 3, ""},          {"absent", -1, ""},
        {"no separator", -1, ""}, // an item without the separator has no name
        {"\x83=x", 5, "1"},       // '=' as the second byte of a character is no separator
        {"", 6, "anonymous"},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(L.IndexOfName(C.Name), C.Index) << C.Name;
        EXPECT_EQ(L.GetValue(C.Name), C.Value) << C.Name;
    }
    EXPECT_EQ(L.IndexOf("Width=600"), 1);
    EXPECT_EQ(L.IndexOf("WIDTH=600"), -1);
}

TEST(LightStrings, ValueFollowsAWholeLongerSeparator)
{
    TLightStrings L(": ");
    L.Add("key: value");
    EXPECT_EQ(L.GetValue("KEY"), "value");
}

TEST(LightStrings, SetValueReplacesInPlaceOrAppends)
{
    TLightStrings L("=");
    Fill(L, {"Width=600", "Height=200"});
    L.SetValue("WIDTH", "640");
    L.SetValue("Depth", "a\r\nb\rc\nd\r\r\n\ne");
    EXPECT_EQ(ItemsOf(L), (Items{"WIDTH=640", "Height=200", "Depth=ab\rc\nde"}));
}

// --- text form -------------------------------------------------------------------------

TEST(LightStrings, SetTextLineRules)
{
    struct Case {
        std::string Text;
        Items Expected;
    };
    const std::vector<Case> Cases = {
        {"", {}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\0b"s, {"a"}},
        {"\r\n", {""}},
        {"\x83\x5F\r\n=\x81", {"\x83\x5F", "=\x81"}},
    };
    for (const Case& C : Cases) {
        TLightStrings L("=");
        L.Add("old");
        L.SetText(C.Text);
        EXPECT_EQ(ItemsOf(L), C.Expected) << C.Text;
        EXPECT_EQ(L.Capacity(), L.Count()) << C.Text;
    }
}

TEST(LightStrings, GetTextEndsEveryItemWithCrLf)
{
    TLightStrings L("=");
    EXPECT_EQ(L.GetText(), "");
    L.SetText("a\nb\n\nc");
    EXPECT_EQ(L.GetText(), "a\r\nb\r\n\r\nc\r\n");
}

// Records what the list asks of its virtual operations.
class TRecordingStrings : public TLightStrings {
public:
    using TLightStrings::TLightStrings;
    std::vector<int> Capacities;
    void SetCapacity(int NewCapacity) override
    {
        Capacities.push_back(NewCapacity);
        TLightStrings::SetCapacity(NewCapacity);
    }
};

TEST(LightStrings, SetTextEstimatesOneItemPer28BytesThenTrims)
{
    TRecordingStrings L("=");
    L.SetText(std::string(100, 'x') + "\r\n" + std::string(100, 'y'));
    EXPECT_EQ(L.Capacities, (std::vector<int>{7, 2}));

    L.Capacities.clear();
    std::string Text;
    for (int I = 0; I < 40; ++I)
        Text += std::string(25, 'a') + "\r\n";
    L.SetText(Text);
    // 1080 bytes estimate 38 items; the two more items grow the list by 32 slots.
    EXPECT_EQ(L.Capacities, (std::vector<int>{0, 38, 70, 40}));
}

// --- comma form ------------------------------------------------------------------------

TEST(LightStrings, CommaTextQuotesItemsWithSpacesOrCommas)
{
    TLightStrings L("=");
    Fill(L, {"a b", "c", "d,e", "say \"hi\"", ""});
    const std::string Text = L.GetCommaText();
    EXPECT_EQ(Text, "\"a b\",c,\"d,e\",\"say \"hi\"\",");

    TLightStrings Back("=");
    Back.SetCommaText("\"a b\",c,\"d,e\"");
    EXPECT_EQ(ItemsOf(Back), (Items{"a b", "c", "d,e"}));
    EXPECT_EQ(TLightStrings("=").GetCommaText(), "");
}

TEST(LightStrings, SetCommaTextParsingRules)
{
    struct Case {
        std::string Text;
        Items Expected;
    };
    const std::vector<Case> Cases = {
        {"", {}},
        {"a,b,", {"a", "b"}}, // a trailing comma adds nothing
        {"a,,b", {"a", "", "b"}},
        {",", {""}},
        {"ab\"c", {"ab", "c"}}, // an unquoted item ends at a quote, which is dropped
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"a,b", {"a,b"}},       // an unclosed quote runs to the end
        {"a\r\nb", {"a", "\nb"}}, // the LF after a CR starts the next item
        {"a\0b"s, {"a", "b"}},
        {"\x83\x5F,\x81", {"\x83\x5F", "\x81"}},
    };
    for (const Case& C : Cases) {
        TLightStrings L("=");
        L.Add("old");
        L.SetCommaText(C.Text);
        EXPECT_EQ(ItemsOf(L), C.Expected) << C.Text;
    }
}

TEST(LightStrings, CommaTextOfLongItemsIsWhole)
{
    TLightStrings L("=");
    const Items Values = {std::string(5000, 'a'), "b c", std::string(3000, 'd'),
                          std::string(9000, 'e')};
    Fill(L, Values);
    const std::string Text = L.GetCommaText();
    EXPECT_EQ(Text.size(), 5000 + 1 + 5 + 1 + 3000 + 1 + 9000);
    TLightStrings Back("=");
    Back.SetCommaText(Text);
    EXPECT_EQ(ItemsOf(Back), Values);
}

// --- files and streams -------------------------------------------------------------------

using LightStringsFiles = TempFolderTest;

TEST_F(LightStringsFiles, LoadFromFileLineRules)
{
    struct Case {
        std::string OnDisk;
        Items Expected;
    };
    const std::vector<Case> Cases = {
        {"", {}},
        {"a\r\nb", {"a", "b"}},
        {"a\n", {"a"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\rb\r\n", {"ab"}}, // a CR without LF is dropped
        {"a\n\x1A"
         "b\nc",
         {"a"}}, // Ctrl-Z ends the text
        {"a\0b\n"s, {"a\0b"s}},
    };
    const std::string Path = PathOf("list.txt");
    for (const Case& C : Cases) {
        Write(Path, C.OnDisk);
        TLightStrings L("=");
        L.Add("old");
        L.LoadFromFile(Path);
        EXPECT_EQ(ItemsOf(L), C.Expected) << C.OnDisk;
        EXPECT_EQ(L.Capacity(), L.Count());
    }
}

TEST_F(LightStringsFiles, SaveAndLoadRoundTrip)
{
    TLightStrings L("=");
    Fill(L, {"Width=600", "", "\x83\x5F=\x81\x40"});
    L.SaveToFile(PathOf("list.txt"));
    EXPECT_EQ(Read(PathOf("list.txt")), "Width=600\r\n\r\n\x83\x5F=\x81\x40\r\n");
    TLightStrings Back("=");
    Back.LoadFromFile(PathOf("list.txt"));
    EXPECT_EQ(ItemsOf(Back), ItemsOf(L));
}

TEST_F(LightStringsFiles, FileErrorsRaiseWithTheFileName)
{
    TLightStrings L("=");
    L.Add("kept?");
    try {
        L.LoadFromFile(PathOf("missing.txt"));
        ADD_FAILURE() << "no exception";
    } catch (const EKWFileError& E) {
        EXPECT_NE(std::string(E.what()).find("missing.txt"), std::string::npos);
    }
    EXPECT_EQ(L.Count(), 0); // cleared before opening

    L.Add("x");
    fs::create_directory(Dir / "taken");
    EXPECT_THROW(L.SaveToFile(PathOf("taken")), EKWFileError);
    EXPECT_THROW(L.SaveToFile(PathOf("no-such-folder/list.txt")), EKWFileError);
    EXPECT_TRUE(fs::is_directory(Dir / "taken"));
}

TEST(LightStrings, StreamsWorkFromTheCurrentPosition)
{
    std::stringstream In("skip|a\nb\r\n");
    In.seekg(5);
    TLightStrings L("=");
    L.Add("old");
    L.LoadFromStream(In);
    EXPECT_EQ(ItemsOf(L), (Items{"a", "b"}));

    std::ostringstream Out;
    Out << "head:";
    L.SaveToStream(Out);
    EXPECT_EQ(Out.str(), "head:a\r\nb\r\n");

    std::istringstream Empty("");
    L.LoadFromStream(Empty);
    EXPECT_EQ(L.Count(), 0);
}

// A descendant changes the operations built on the virtual ones.
class TUpperStrings : public TLightStrings {
public:
    using TLightStrings::TLightStrings;
    struct TMyError {};
    void Error() const override { throw TMyError{}; }
    std::string GetText() const override { return "overridden\r\n"; }
    void SetText(const std::string& Value) override { TLightStrings::SetText("[" + Value + "]"); }
};

TEST(LightStrings, VirtualOperationsAreUsedInside)
{
    TUpperStrings L("=");
    L.Add("a");
    EXPECT_THROW(L.Get(5), TUpperStrings::TMyError);
    EXPECT_THROW(L.SetCapacity(-1), TUpperStrings::TMyError);
    EXPECT_THROW(L.Delete(1), TUpperStrings::TMyError);

    std::ostringstream Out;
    L.SaveToStream(Out);
    EXPECT_EQ(Out.str(), "overridden\r\n");

    std::istringstream In("x");
    L.LoadFromStream(In);
    EXPECT_EQ(ItemsOf(L), (Items{"[x]"}));
}

} // namespace
