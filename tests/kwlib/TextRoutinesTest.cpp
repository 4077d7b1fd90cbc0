// Character, tag and line-break routines over code page 932 byte strings.

#include "kwlib/KWTextUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Double-byte characters whose second byte is an ASCII character.
const std::string kDA = "\x83\x5F"; // second byte '_'
const std::string kSO = "\x83\x5C"; // second byte '\'
const std::string kLead = "\x81";   // a lead byte on its own

// --- characters -------------------------------------------------------------------

TEST(IsTrailByte, ReadsFromTheFirstByte)
{
    struct Case {
        std::string S;
        int Index;
        bool Trail;
    };
    const std::vector<Case> Cases = {
        {"a" + kDA, 2, false},
        {"a" + kDA, 3, true},
        {kDA, 1, false},
        {"\x81\x81\x81\x41", 2, true},  // the second lead-valued byte is a trail byte
        {"\x81\x81\x81\x41", 3, false}, // and the third starts a new character
        {"\x81\x81\x81\x41", 4, true},
        {"\x81\x41\x81", 3, false}, // a trail byte that is no lead
                                    // byte breaks the run
        {"ab" + kLead, 3, false},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(IsTrailByte(C.S, C.Index), C.Trail) << "index " << C.Index;
}

TEST(IsTrailByte, IllegalIndex)
{
    for (const auto& [S, Index] :
         std::vector<std::pair<std::string, int>>{{"ab", 0}, {"ab", 3}, {"", 1}, {"ab", -1}}) {
        try {
            IsTrailByte(S, Index);
            ADD_FAILURE() << "no exception for index " << Index;
        } catch (const EKWError& E) {
            EXPECT_STREQ(E.what(), "Illegal Index");
        }
    }
}

TEST(CharPos, MatchesOnlyAtCharacterStarts)
{
    struct Case {
        std::string SubStr, S;
        int Pos;
    };
    const std::vector<Case> Cases = {
        {"_", kDA, 0},        // only on the trail byte
        {"_", kDA + "a_", 3}, // the double-byte character counts as one
        {"_A", kDA + "A", 0}, // a match that would begin on a trail byte
        {kSO, "a" + kSO, 2},
        {"bc", "abc", 2},
        {"abc", "abc", 1},
        {"abcd", "abc", 0},
        {"c", "abc", 3},
        {"a", "", 0},
        {"", "", 0},
        {kLead, "ab" + kLead, 3}, // a lead byte that ends S is a character
        {"\r\n", "x" + kDA + "\r\n", 3},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(CharPos(C.SubStr, C.S), C.Pos) << "'" << C.SubStr << "' in '" << C.S << "'";
}

TEST(CharLength, CountsCharacters)
{
    EXPECT_EQ(CharLength(""), 0);
    EXPECT_EQ(CharLength("abc"), 3);
    EXPECT_EQ(CharLength(kDA + kSO), 2);
    EXPECT_EQ(CharLength("a" + kLead), 2);
    EXPECT_EQ(CharLength("\x81\x81\x81"), 2);
}

TEST(CharCopy, SelectsWholeCharacters)
{
    struct Case {
        std::string S;
        int Index, Count;
        std::string Result;
    };
    const std::string S = "a" + kDA + "b";
    const std::vector<Case> Cases = {
        {S, 2, 1, kDA},
        {S, 1, 2, "a" + kDA},
        {S, 2, 100, kDA + "b"},
        {S, 4, 1, ""},
        {S, 0, 2, "a"}, // number 0 selects nothing, number 1 the first character
        {S, -5, 3, ""},
        {S, 2, 0, ""},
        {S, 2, -1, ""},
        {"ab" + kLead, 3, 1, kLead},
        {S, INT_MAX, INT_MAX, ""},
        {S, INT_MIN, INT_MAX, ""},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(CharCopy(C.S, C.Index, C.Count), C.Result) << C.Index << "," << C.Count;
}

TEST(CharInsert, BeforeCharacterOrAppended)
{
    struct Case {
        int Index;
        std::string Result;
    };
    const std::string S = "a" + kDA + "b";
    const std::vector<Case> Cases = {
        {2, "aX" + kDA + "b"}, {3, "a" + kDA + "Xb"}, {4, "a" + kDA + "bX"},  {9, "a" + kDA + "bX"},
        {1, "Xa" + kDA + "b"}, {0, "Xa" + kDA + "b"}, {-7, "Xa" + kDA + "b"},
    };
    for (const Case& C : Cases) {
        std::string T = S;
        CharInsert("X", T, C.Index);
        EXPECT_EQ(T, C.Result) << C.Index;
    }
    std::string Empty;
    CharInsert("X", Empty, 1);
    EXPECT_EQ(Empty, "X");
}

TEST(CharDelete, RemovesWholeCharacters)
{
    struct Case {
        int Index, Count;
        std::string Result;
    };
    const std::string S = "a" + kDA + "bc";
    const std::vector<Case> Cases = {
        {2, 1, "abc"},      {2, 2, "ac"},  {2, 100, "a"}, {5, 1, S},  {9, 1, S},
        {0, 1, kDA + "bc"}, {-3, 2, "bc"}, {2, 0, S},     {2, -1, S}, {1, INT_MAX, ""},
    };
    for (const Case& C : Cases) {
        std::string T = S;
        CharDelete(T, C.Index, C.Count);
        EXPECT_EQ(T, C.Result) << C.Index << "," << C.Count;
    }
    std::string Tail = "ab" + kLead;
    CharDelete(Tail, 3, 1);
    EXPECT_EQ(Tail, "ab");
}

TEST(CutToken, CutsAtTheFirstDelimiterOutsideDoubleByteCharacters)
{
    struct Case {
        std::string S, Delimiters, Token, Rest;
    };
    const std::vector<Case> Cases = {
        {kDA + "x_y", "_", kDA + "x", "y"}, // the '_' inside the double-byte character stays
        {kSO + "\\", "\\", kSO, ""},        {"abc", "_", "abc", ""},     {"", "_", "", ""},
        {"_abc", "_", "", "abc"},           {"a,b;c", ";,", "a", "b;c"}, {"abc", "", "abc", ""},
        {"a\tb", "\t", "a", "b"},
    };
    for (const Case& C : Cases) {
        std::string S = C.S;
        EXPECT_EQ(CutToken(S, C.Delimiters), C.Token) << C.S;
        EXPECT_EQ(S, C.Rest) << C.S;
    }
}

TEST(CutToken, TakesADelimitedListApart)
{
    std::string S = "10\t20\t\t30";
    std::vector<std::string> Fields;
    while (!S.empty())
        Fields.push_back(CutToken(S, "\t"));
    EXPECT_EQ(Fields, (std::vector<std::string>{"10", "20", "", "30"}));
}

TEST(SameTextIgnoreCase, FoldsLettersOfWholeCharactersOnly)
{
    struct Case {
        std::string A, B;
        bool Same;
    };
    const std::vector<Case> Cases = {
        {"Width", "WIDTH", true},
        {"width", "height", false},
        {"ab", "abc", false},
        {"\x82\x81\x82\x9A", "\x82\x60\x82\x79", true}, // full-width a z / A Z
        {"\x83\xBF", "\x83\x9F", true},                 // Greek alpha
        {"\x84\x70\x84\x80\x84\x91", "\x84\x40\x84\x4F\x84\x60",
         true},                          // Cyrillic, around the 0x7F gap
        {"\x83\x61", "\x83\x41", false}, // different characters whose trail bytes are a / A
        {"a\x83", "A\x83", true},
        {"", "", true},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(SameTextIgnoreCase(C.A, C.B), C.Same) << C.A << " / " << C.B;
}

// --- tag blocks ---------------------------------------------------------------------

TEST(MakeTagBlock, Layout)
{
    EXPECT_EQ(MakeTagBlock("K\t_Props_\t", "600"), "<!--K\t_Props_\t-->600<!--/K\t_Props_\t-->");
    EXPECT_EQ(MakeTagBlock("K", ""), "<!--K--><!--/K-->");
}

TEST(ReadTagBlock, FindsReadsAndCuts)
{
    struct Case {
        const char* Name;
        std::string Text, Key, Value, TextAfterRemove;
    };
    const std::string AB = MakeTagBlock("AB", "ab");
    const std::vector<Case> Cases = {
        {"empty value", MakeTagBlock("K", ""), "K", "", ""},
        {"surrounded", "pre" + MakeTagBlock("K", "v") + "post", "K", "v", "prepost"},
        {"CR LF pairs trimmed, inner kept", MakeTagBlock("K", "\r\n\r\nl1\r\nl2\r\n"), "K",
         "l1\r\nl2", ""},
        {"lone LF and CR kept", MakeTagBlock("K", "\nv\r"), "K", "\nv\r", ""},
        {"key A beside key AB", AB + MakeTagBlock("A", "a"), "A", "a", AB},
        {"first start pairs with first end", MakeTagBlock("K", "1") + MakeTagBlock("K", "2"), "K",
         "1", MakeTagBlock("K", "2")},
        {"misordered", "<!--/K-->x<!--K-->", "K", "", "<!--/K-->x<!--K-->"},
        {"missing", "<!--K-->x", "K", "", "<!--K-->x"},
        {"double-byte key and value", "x" + MakeTagBlock(kDA, kSO + kDA), kDA, kSO + kDA, "x"},
    };
    for (const Case& C : Cases) {
        std::string Kept = C.Text;
        EXPECT_EQ(ReadTagBlock(Kept, C.Key, false), C.Value) << C.Name;
        EXPECT_EQ(Kept, C.Text) << C.Name;
        std::string Cut = C.Text;
        EXPECT_EQ(ReadTagBlock(Cut, C.Key, true), C.Value) << C.Name;
        EXPECT_EQ(Cut, C.TextAfterRemove) << C.Name;
    }
}

TEST(ExtractBetween, CutsInsertsAndSkipsMarksOnTrailBytes)
{
    std::string T = "pre[v]post";
    EXPECT_EQ(ExtractBetween(T, "[", "]", "", true), "v");
    EXPECT_EQ(T, "post");

    T = "pre[v]post";
    EXPECT_EQ(ExtractBetween(T, "[", "]", "X", false), "v");
    EXPECT_EQ(T, "preXpost");

    // 0x81 '>' is one character, so the first end mark is the later one.
    T = "<\x81>v>z";
    EXPECT_EQ(ExtractBetween(T, "<", ">", "", false), "\x81>v");
    EXPECT_EQ(T, "z");

    T = "pre[v]post";
    EXPECT_EQ(ExtractBetween(T, "", "]", "", false), "");
    EXPECT_EQ(ExtractBetween(T, "[", "", "", false), "");
    EXPECT_EQ(T, "pre[v]post");
}

TEST(CutBefore, CutsSections)
{
    struct Case {
        std::string S, Marker;
        bool Include;
        std::string Result, Rest;
    };
    const std::vector<Case> Cases = {
        {"abc#def", "#", false, "abc", "def"},
        {"abc#def", "#", true, "abc#", "def"},
        {"#def", "#", false, "", "def"},
        {"#def", "#", true, "", "#def"},
        {"abc", "#", false, "", "abc"},
        {kDA + "x_y", "_", false, kDA + "x", "y"},
        {"a" + kDA + "\t#M#\tz", "\t#M#\t", false, "a" + kDA, "z"},
    };
    for (const Case& C : Cases) {
        std::string S = C.S;
        EXPECT_EQ(CutBefore(S, C.Marker, C.Include), C.Result) << C.S;
        EXPECT_EQ(S, C.Rest) << C.S;
    }

    std::string File = "k=v\r\n\tM1\tmulti\tM2\tcomp\tM3\t";
    EXPECT_EQ(CutBefore(File, "\tM1\t", false), "k=v\r\n");
    EXPECT_EQ(CutBefore(File, "\tM2\t", false), "multi");
    EXPECT_EQ(CutBefore(File, "\tM3\t", false), "comp");
    EXPECT_EQ(File, "");
}

// --- line breaks ----------------------------------------------------------------------

TEST(TrimLineBreaks, WholeCrLfPairsAtTheEndsOnly)
{
    struct Case {
        std::string S, Leading, Trailing, Both;
    };
    const std::vector<Case> Cases = {
        {"\r\n\r\n", "", "", ""},
        {"\r\nab\r\n", "ab\r\n", "\r\nab", "ab"},
        {"a\r\n\r\nb", "a\r\n\r\nb", "a\r\n\r\nb", "a\r\n\r\nb"},
        {"\nab\n", "\nab\n", "\nab\n", "\nab\n"},
        {"\rab\r", "\rab\r", "\rab\r", "\rab\r"},
        {"\r\r\nab\n\r\n", "\r\r\nab\n\r\n", "\r\r\nab\n", "\r\r\nab\n"},
        {"\x81\r\n", "\x81\r\n", "\x81\r\n",
         "\x81\r\n"}, // the CR is the second byte of a character
        {"\x81\x81\r\n", "\x81\x81\r\n", "\x81\x81", "\x81\x81"},
        {"", "", "", ""},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(TrimLeadingLineBreaks(C.S), C.Leading);
        EXPECT_EQ(TrimTrailingLineBreaks(C.S), C.Trailing);
        EXPECT_EQ(TrimLineBreaks(C.S), C.Both);
    }
}

} // namespace
