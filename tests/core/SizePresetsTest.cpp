// Banner sizes by name: the built-in keys, the names the user may give, and the
// settings file's value holding the user's sizes.
#include "core/SizePresets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::vector<TSizePreset> kSaved = {
    {"見出し 2", {640, 360}},
    {"Shop", {1000, 300}},
};

struct TNameCase {
    const char* Name;
    std::optional<TBannerSize> Expected;
};

TEST(SizeNamed, BuiltInKeysInAnyCaseThenSavedNamesAsSaved)
{
    const TNameCase cases[] = {
        {"header", TBannerSize{1500, 500}},
        {"HEADER", TBannerSize{1500, 500}},
        {"Profile-Banner", TBannerSize{1584, 396}},
        {"cover", TBannerSize{820, 312}},
        {"channel-art", TBannerSize{2560, 1440}},
        {"link-preview", TBannerSize{1200, 630}},
        {"full-hd", TBannerSize{1920, 1080}},
        {"leaderboard", TBannerSize{728, 90}},
        {"medium-rectangle", TBannerSize{300, 250}},
        {"default", TBannerSize{600, 200}},
        {"見出し 2", TBannerSize{640, 360}},
        {"Shop", TBannerSize{1000, 300}},
        // Saved names are matched exactly; display names are not keys.
        {"shop", std::nullopt},
        {"見出し", std::nullopt},
        {"ヘッダー", std::nullopt},
        {"header ", std::nullopt},
        {"full_hd", std::nullopt},
        {"", std::nullopt},
        {"1500x500", std::nullopt},
    };
    for (const TNameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SizeNamed(c.Name, kSaved), c.Expected);
    }
    EXPECT_EQ(BuiltInSizeKeys(), "header, profile-banner, cover, channel-art, link-preview, "
                                 "full-hd, leaderboard, medium-rectangle, default");
}

TEST(ReadSizeText, DigitsAroundAnXEachWithinTheLongestSide)
{
    const TNameCase cases[] = {
        {"1500x500", TBannerSize{1500, 500}},
        {"1X1", TBannerSize{1, 1}},
        {"65500x65500", TBannerSize{65500, 65500}},
        {"007x08", TBannerSize{7, 8}},
        {"65501x1", std::nullopt},
        {"0x5", std::nullopt},
        {"-5x5", std::nullopt},
        {"+5x5", std::nullopt},
        {" 5x5", std::nullopt},
        {"5x", std::nullopt},
        {"x5", std::nullopt},
        {"5x5x5", std::nullopt},
        {"99999999999999999999x5", std::nullopt},
        {"5×5", std::nullopt},
    };
    for (const TNameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ReadSizeText(c.Name), c.Expected);
    }
}

TEST(SizeNameProblem, NamesTheCommandLineWouldReadOtherwiseAreRefused)
{
    const std::string longest(kMaxSizeNameLength, 'a');
    std::string longestJapanese;
    for (std::size_t i = 0; i < kMaxSizeNameLength; ++i)
        longestJapanese += "字";
    const std::pair<std::string, TSizeNameProblem> cases[] = {
        {"My header", TSizeNameProblem::None},
        {"a=b;c[d]:e%f", TSizeNameProblem::None},
        {"バナー 😀", TSizeNameProblem::None},
        {"Header2", TSizeNameProblem::None},
        {longest, TSizeNameProblem::None},
        {longestJapanese, TSizeNameProblem::None},
        {"", TSizeNameProblem::Empty},
        {longest + "a", TSizeNameProblem::TooLong},
        {longestJapanese + "字", TSizeNameProblem::TooLong},
        {"two\nlines", TSizeNameProblem::ControlCharacter},
        {"tab\there", TSizeNameProblem::ControlCharacter},
        {"del\x7f", TSizeNameProblem::ControlCharacter},
        {"bad \xff byte", TSizeNameProblem::ControlCharacter},
        {"800x600", TSizeNameProblem::ReadsAsSize},
        {"2024", TSizeNameProblem::ReadsAsSize},
        {"x", TSizeNameProblem::ReadsAsSize},
        {"Cover", TSizeNameProblem::BuiltInKey},
        {"default", TSizeNameProblem::BuiltInKey},
    };
    for (const auto& [name, problem] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SizeNameProblem(name), problem);
    }
}

// Whatever a name holds, the value is printable ASCII without the settings file's line
// breaks, and reads back as it was written.
TEST(SavedSizes, AnyNameRoundTripsThroughPlainAscii)
{
    const std::vector<TSizePreset> sizes = {
        {"a=b", {1, 1}},
        {"semi;colon:and [brackets]", {65500, 65500}},
        {"100% 見出し", {1500, 500}},
        {"😀 emoji", {300, 250}},
        {" spaces around ", {7, 9}},
        {"#_KWDivKeyValues_#", {10, 20}},
        {"<!--tag-->", {30, 40}},
    };
    const std::string text = FormatSavedSizes(sizes);
    for (const char c : text)
        EXPECT_TRUE(c > 0x20 && c < 0x7f) << text;
    EXPECT_EQ(ReadSavedSizes(text), sizes);
    EXPECT_EQ(FormatSavedSizes({}), "");
    EXPECT_TRUE(ReadSavedSizes("").empty());
}

TEST(SavedSizes, OddEntriesAreSkippedAndTheRestKept)
{
    const std::pair<const char*, std::vector<TSizePreset>> cases[] = {
        {"A:1x2;B:3x4", {{"A", {1, 2}}, {"B", {3, 4}}}},
        // The first of two entries of one name counts.
        {"A:1x2;A:3x4", {{"A", {1, 2}}}},
        // Bad sizes and numbers.
        {"A:0x5;B:65501x1;C:12;D:x;E:5x5x5;F:-1x5;G:1x1", {{"G", {1, 1}}}},
        // Names that do not decode, or that a name may not be.
        {":5x5;%ZZ:5x5;%4:5x5;%C3:5x5;%0A:5x5;header:5x5;123:5x5;raw space:5x5;H:2x2",
         {{"H", {2, 2}}}},
        // Empty entries, a missing size, stray separators.
        {";;I;:;J:3x3;", {{"J", {3, 3}}}},
        {"K:3x3 ", {}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadSavedSizes(text), expected);
    }
}

TEST(SavedSizes, AtMostTheLimitAreRead)
{
    std::vector<TSizePreset> many;
    for (std::size_t i = 0; i < kMaxSavedSizes + 5; ++i)
        many.push_back({"n" + std::to_string(i), {int(i) + 1, 1}});
    const std::vector<TSizePreset> read = ReadSavedSizes(FormatSavedSizes(many));
    EXPECT_EQ(read, std::vector<TSizePreset>(many.begin(), many.begin() + kMaxSavedSizes));
}

} // namespace
