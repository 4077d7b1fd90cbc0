// The quick cut takes a command line only when the program would carry it out as the
// same cut; every other command line is the program's to read and to refuse. Both read
// it with the same reader (ArgumentsTest has its grammar); here, what the quick cut adds.
#include "cli/QuickCut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TReadCase {
    std::vector<std::string> Arguments; // after the program's name
    bool Taken;
    int X, Y, Width, Height; // when taken
};

void PrintTo(const TReadCase& c, std::ostream* os)
{
    for (const std::string& argument : c.Arguments)
        *os << '[' << argument << "] ";
}

class QuickCutRead : public testing::TestWithParam<TReadCase> {};

TEST_P(QuickCutRead, TakesOnlyWhatTheProgramCutsTheSameWay)
{
    const TReadCase& c = GetParam();
    std::vector<const char*> argv{"bannercut"};
    for (const std::string& argument : c.Arguments)
        argv.push_back(argument.c_str());
    const auto cut = ReadQuickCut(int(argv.size()), argv.data());
    ASSERT_EQ(cut.has_value(), c.Taken);
    if (!cut)
        return;
    EXPECT_EQ(cut->X, c.X);
    EXPECT_EQ(cut->Y, c.Y);
    EXPECT_EQ(cut->Width, c.Width);
    EXPECT_EQ(cut->Height, c.Height);
    EXPECT_EQ(cut->Picture.substr(0, 1), "p");
    EXPECT_NE(cut->Out.find("o"), std::string::npos);
}

std::vector<TReadCase> Cases()
{
    auto with = [](std::string cut, std::string size, std::string out = "o.jpg",
                   std::string picture = "p.jpg") {
        return std::vector<std::string>{"--cut", cut, "--size", size, "--out", out, picture};
    };
    return {
        {with("7,5", "50x30"), true, 7, 5, 50, 30},
        // Joined values, any order, any case of the extensions and of the x.
        {{"p.JPEG", "--out=o.Jpeg", "--size=1X1", "--cut=-3,-0"}, true, -3, 0, 1, 1},
        // The value after an option is taken whatever it looks like.
        {with("-10,-3", "5x5", "-o.jpg"), true, -10, -3, 5, 5},
        {with("0,0", "5x5", "dir.jpg/o.jpeg", "photos/p.jpg"), true, 0, 0, 5, 5},
        // The limits: the longest side, 2 GiB of pixels, the last pixel at INT_MAX.
        {with("0,0", "65500x8196"), true, 0, 0, 65500, 8196},
        {with("2147483597,-2147483648", "51x1"), true, 2147483597, -2147483648, 51, 1},
        {with("2147483597,0", "52x1"), false, 0, 0, 0, 0},
        {with("-2147483649,0", "5x5"), false, 0, 0, 0, 0},
        {with("0,0", "65501x1"), false, 0, 0, 0, 0},
        {with("0,0", "65500x8197"), false, 0, 0, 0, 0},
        {with("0,0", "0x5"), false, 0, 0, 0, 0},
        {with("0000000000000000001,-0", "5x5"), true, 1, 0, 5, 5}, // leading zeros, as the program
        // Built-in size keys, in any case; any other name is the program's to look up.
        {with("1,2", "leaderboard"), true, 1, 2, 728, 90},
        {with("1,2", "Medium-Rectangle"), true, 1, 2, 300, 250},
        {with("1,2", "my banner"), false, 0, 0, 0, 0},
        {with("1,2", "ヘッダー"), false, 0, 0, 0, 0},
        // Values the program refuses.
        {with("1,2,3", "5x5"), false, 0, 0, 0, 0},
        {with("1.5,2", "5x5"), false, 0, 0, 0, 0},
        {with("1;2", "5x5"), false, 0, 0, 0, 0},
        {with("1,2", "5x"), false, 0, 0, 0, 0},
        {with("1,2", "x5"), false, 0, 0, 0, 0},
        {with("1,2", "5x5x5"), false, 0, 0, 0, 0},
        {with("1,2", "+5x5"), false, 0, 0, 0, 0},
        {with("1,2", " 5x5"), false, 0, 0, 0, 0},
        {with("1,2", "\xef\xbc\x95x5"), false, 0, 0, 0, 0}, // a full-width digit
        // Files the quick cut does not write or read.
        {with("0,0", "5x5", "o.png"), false, 0, 0, 0, 0},
        {with("0,0", "5x5", "o.jpg", "p.bmp"), false, 0, 0, 0, 0},
        {with("0,0", "5x5", ""), false, 0, 0, 0, 0},
        {with("0,0", "5x5", "folder.jpg/"), false, 0, 0, 0, 0},
        {with("0,0", "5x5", "o/.jpg"), true, 0, 0, 5, 5}, // the program writes a JPEG there too
        {with("0,0", "5x5", "o.jpg", "p\xff.jpg"), false, 0, 0, 0, 0}, // not UTF-8
        {with("0,0", "5x5", "o\xed\xa0\x80.jpg"), false, 0, 0, 0, 0},  // an encoded surrogate
        // Anything else on the line.
        {{"--cut", "0,0", "--size", "5x5", "--out", "o.jpg"}, false, 0, 0, 0, 0},
        {{"--cut", "0,0", "--size", "5x5", "p.jpg"}, false, 0, 0, 0, 0},
        {{"--size", "5x5", "--out", "o.jpg", "p.jpg"}, false, 0, 0, 0, 0},
        {{"--cut", "0,0", "--size", "5x5", "--out", "o.jpg", "p.jpg", "q.jpg"}, false, 0, 0, 0, 0},
        {{"--cut", "0,0", "--cut", "1,1", "--size", "5x5", "--out", "o.jpg", "p.jpg"},
         false,
         0,
         0,
         0,
         0},
        {{"--cut", "0,0", "--size", "5x5", "--out", "o.jpg", "--out=o.jpg", "p.jpg"},
         false,
         0,
         0,
         0,
         0},
        {{"--cut", "0,0", "--size", "5x5", "--out", "o.jpg", "--format", "jpg", "p.jpg"},
         false,
         0,
         0,
         0,
         0},
        {{"--cut", "0,0", "--size", "5x5", "--out", "o.jpg", "--", "p.jpg"}, true, 0, 0, 5, 5},
        // Only the classic JPEG: choices that change no byte are taken, any other is not.
        {{"--cut", "0,0", "--size", "5x5", "--quality", "100", "--chroma=420", "--out", "o.jpg",
          "p.jpg"},
         true,
         0,
         0,
         5,
         5},
        {{"--cut", "0,0", "--size", "5x5", "--quality", "99", "--out", "o.jpg", "p.jpg"},
         false,
         0,
         0,
         0,
         0},
        {{"--cut", "0,0", "--size", "5x5", "--max-size", "200k", "--out", "o.jpg", "p.jpg"},
         false,
         0,
         0,
         0,
         0},
        {{"--cut", "0,0", "--size", "5x5", "--progressive", "--out", "o.jpg", "p.jpg"},
         false,
         0,
         0,
         0,
         0},
        {{"--cut", "0,0", "--size", "5x5", "--optimize", "--out", "o.jpg", "p.jpg"},
         false,
         0,
         0,
         0,
         0},
        {{"--cut", "0,0", "--size", "5x5", "--chroma", "444", "--out", "o.jpg", "p.jpg"},
         false,
         0,
         0,
         0,
         0},
        {{"--cut", "0,0", "--size", "5x5", "--srgb", "--out", "o.jpg", "p.jpg"}, false, 0, 0, 0, 0},
        {with("0,0", "5x5", "o.webp"), false, 0, 0, 0, 0},
        {{"--cut", "0,0", "--size", "5x5", "--out", "o.jpg", "-"}, false, 0, 0, 0, 0},
        {{"--cut", "0,0", "--size", "5x5", "--out", "o.jpg", "--help", "p.jpg"}, false, 0, 0, 0, 0},
        {{"--cut", "0,0", "--size", "5x5", "p.jpg", "--out"}, false, 0, 0, 0, 0},
        {{"--cut", "0,0", "--size", "5x5", "-o", "o.jpg", "p.jpg"}, false, 0, 0, 0, 0},
        // A region resampled to the banner, or a place the picture chooses: the program's.
        {{"--cut", "0,0", "--from", "5x5", "--size", "5x5", "--out", "o.jpg", "p.jpg"},
         false,
         0,
         0,
         0,
         0},
        {{"--place", "centre", "--size", "5x5", "--out", "o.jpg", "p.jpg"}, false, 0, 0, 0, 0},
        {{"--place", "attention", "--size", "5x5", "--out", "o.jpg", "p.jpg"}, false, 0, 0, 0, 0},
        {{}, false, 0, 0, 0, 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Lines, QuickCutRead, testing::ValuesIn(Cases()));

} // namespace
