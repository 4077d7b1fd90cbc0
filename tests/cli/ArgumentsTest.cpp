// The one reader of the command line, as the launcher and the program both use it:
// what each line asks for, and the message for each line that cannot be followed.
#include "cli/Arguments.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using TMode = TArguments::TMode;
using TSyntax = TArguments::TSyntaxError;

struct TLineCase {
    std::vector<std::string> Arguments; // after the program's name
    TArguments Expected;
};

void PrintTo(const TLineCase& c, std::ostream* os)
{
    for (const std::string& argument : c.Arguments)
        *os << '[' << argument << "] ";
}

TArguments Refused(std::string message)
{
    return {.Mode = TMode::Error, .Error = std::move(message)};
}

TArguments SyntaxError(TSyntax syntax, std::string named)
{
    return {.Mode = TMode::Error, .Syntax = syntax, .Error = std::move(named)};
}

std::string BadSize(const std::string& text)
{
    return "--size の値 \"" + text + "\" が正しくありません (幅x高さ、各 1〜65500 ピクセル)。";
}

std::string BadGrid(const std::string& text)
{
    return "--grid の値 \"" + text + "\" が正しくありません (列数x行数、各 2〜999)。";
}

std::string BadCut(const std::string& text)
{
    return "--cut の値 \"" + text + "\" が正しくありません (X,Y の整数)。";
}

class ArgumentsRead : public testing::TestWithParam<TLineCase> {};

TEST_P(ArgumentsRead, OneMeaningPerLine)
{
    const TLineCase& c = GetParam();
    std::vector<std::string_view> argv{"bannercut"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    const TArguments read = ReadArguments(argv);
    EXPECT_EQ(read.Mode, c.Expected.Mode);
    EXPECT_EQ(read.Syntax, c.Expected.Syntax);
    EXPECT_EQ(read.Error, c.Expected.Error);
    EXPECT_TRUE(read == c.Expected) << "pictures, numbers, format or out differ";
}

// Cuts and grids that are followed.
INSTANTIATE_TEST_SUITE_P(
    Requests, ArgumentsRead,
    testing::Values(
        TLineCase{{}, {}}, TLineCase{{"a.jpg", "b.bmp"}, {.Pictures = {"a.jpg", "b.bmp"}}},
        // After "--" everything is a file; so are "-" and "".
        TLineCase{{"--", "--help", "-v"}, {.Pictures = {"--help", "-v"}}},
        TLineCase{{"-", ""}, {.Pictures = {"-", ""}}}, TLineCase{{"-hv"}, {.Mode = TMode::Help}},
        TLineCase{{"--h"}, {.Mode = TMode::Help}},
        TLineCase{{"--v", "p.jpg"}, {.Mode = TMode::Version, .Pictures = {"p.jpg"}}},
        TLineCase{{"--grid", "3x2", "--size", "60x40", "--out", "d", "p.jpg"},
                  {.Mode = TMode::Grid,
                   .Pictures = {"p.jpg"},
                   .Columns = 3,
                   .Rows = 2,
                   .Width = 60,
                   .Height = 40,
                   .Out = "d"}},
        // The limits, joined values, any order, a format with a dot and in capitals.
        TLineCase{{"p.bmp", "--format=.PNG", "--grid=999X0002", "--size=65500x8196", "--out=d"},
                  {.Mode = TMode::Grid,
                   .Pictures = {"p.bmp"},
                   .Columns = 999,
                   .Rows = 2,
                   .Width = 65500,
                   .Height = 8196,
                   .Export = {.Format = TBannerFormat::Png},
                   .Out = "d"}},
        // The value after an option is taken whatever it looks like.
        TLineCase{{"--cut", "-10,-0", "--size", "5x5", "--out", "-o.jpeg", "p.jpg"},
                  {.Mode = TMode::Cut,
                   .Pictures = {"p.jpg"},
                   .Width = 5,
                   .Height = 5,
                   .X = -10,
                   .Out = "-o.jpeg"}},
        TLineCase{{"--cut=-2147483648,0000000000002147483647", "--size=1x1", "--out=.BMP", "p"},
                  {.Mode = TMode::Cut,
                   .Pictures = {"p"},
                   .Width = 1,
                   .Height = 1,
                   .X = -2147483647 - 1,
                   .Y = 2147483647,
                   .Export = {.Format = TBannerFormat::Bmp},
                   .Out = ".BMP"}}));

// Lines the option syntax refuses, worded by the program as its option parser words them:
// the last missing or unexpected value, else every unknown name.
INSTANTIATE_TEST_SUITE_P(
    Syntax, ArgumentsRead,
    testing::Values(
        TLineCase{{"--frobnicate", "p.jpg"}, SyntaxError(TSyntax::UnknownOption, "frobnicate")},
        TLineCase{{"--frob=1", "-xh", "---y", "--=z"},
                  SyntaxError(TSyntax::UnknownOptions, "frob, x, -y, ")},
        TLineCase{{"-\xf0\x9f\x98\x80"}, SyntaxError(TSyntax::UnknownOptions, "?, ?")},
        TLineCase{{"-é"}, SyntaxError(TSyntax::UnknownOption, "é")},
        TLineCase{{"-hx=5"}, SyntaxError(TSyntax::UnknownOptions, "x, =, 5")},
        TLineCase{{"--cut", "0,0", "--size"}, SyntaxError(TSyntax::MissingValue, "--size")},
        TLineCase{{"--nope", "--out"}, SyntaxError(TSyntax::MissingValue, "--out")},
        TLineCase{{"--help=1", "-x=h"}, SyntaxError(TSyntax::UnexpectedValue, "-x")},
        TLineCase{{"-h=3"}, SyntaxError(TSyntax::UnexpectedValue, "-h")},
        // Before an option given twice.
        TLineCase{{"--out", "a", "--out", "b", "--nope"},
                  SyntaxError(TSyntax::UnknownOption, "nope")}));

// Every option once: a second one, even with the same value, is named as written there,
// before help and version are looked at.
INSTANTIATE_TEST_SUITE_P(
    Repeated, ArgumentsRead,
    testing::Values(
        TLineCase{{"--cut", "1,1", "--size", "9x9", "--out", "a.jpg", "--out=b.jpg", "p.jpg"},
                  Refused("--out は 1 回だけ指定してください。")},
        TLineCase{{"--grid=2x2", "--grid", "2x2", "--size", "9x9", "--out", "d", "p.jpg"},
                  Refused("--grid は 1 回だけ指定してください。")},
        TLineCase{{"--help", "--size", "1x1", "--size=2x2", "--size=3x3"},
                  Refused("--size は 1 回だけ指定してください。")},
        TLineCase{{"-h", "--help"}, Refused("--help は 1 回だけ指定してください。")},
        TLineCase{{"-vv"}, Refused("-v は 1 回だけ指定してください。")}));

INSTANTIATE_TEST_SUITE_P(
    Values, ArgumentsRead,
    testing::Values(
        TLineCase{{"--grid", "1x2", "--size", "6x4", "--out", "d", "p"}, Refused(BadGrid("1x2"))},
        TLineCase{{"--grid", "2x1000", "--size", "6x4", "--out", "d", "p"},
                  Refused(BadGrid("2x1000"))},
        TLineCase{{"--grid", "-3x2", "--size", "6x4", "--out", "d", "p"}, Refused(BadGrid("-3x2"))},
        TLineCase{{"--grid", "99999999999999999999x2", "--size", "6x4", "--out", "d", "p"},
                  Refused(BadGrid("99999999999999999999x2"))},
        // A value is shown as given, even one that looks like a placeholder.
        TLineCase{{"--grid", "%2x%3", "--size", "6x4", "--out", "d", "p"},
                  Refused(BadGrid("%2x%3"))},
        TLineCase{{"--cut", "0,0", "--size", "0x5", "--out", "a.jpg", "p"},
                  Refused(BadSize("0x5"))},
        TLineCase{{"--cut", "0,0", "--size", "65501x1", "--out", "a.jpg", "p"},
                  Refused(BadSize("65501x1"))},
        // Over 2 GiB of pixels.
        TLineCase{{"--cut", "0,0", "--size", "65500x8197", "--out", "a.jpg", "p"},
                  Refused(BadSize("65500x8197"))},
        TLineCase{{"--cut", "0,0", "--size", "+5x5", "--out", "a.jpg", "p"},
                  Refused(BadSize("+5x5"))},
        TLineCase{{"--cut", "0,0", "--size", " 5x5", "--out", "a.jpg", "p"},
                  Refused(BadSize(" 5x5"))},
        TLineCase{{"--cut", "0,0", "--size", "5x5\n", "--out", "a.jpg", "p"},
                  Refused(BadSize("5x5\n"))},
        TLineCase{{"--cut", "0,0", "--size", "\xef\xbc\x95x5", "--out", "a.jpg", "p"},
                  Refused(BadSize("\xef\xbc\x95x5"))},
        TLineCase{{"--cut", "2147483648,0", "--size", "5x5", "--out", "a.jpg", "p"},
                  Refused(BadCut("2147483648,0"))},
        TLineCase{{"--cut", "1,2,3", "--size", "5x5", "--out", "a.jpg", "p"},
                  Refused(BadCut("1,2,3"))},
        TLineCase{{"--cut", "+1,2", "--size", "5x5", "--out", "a.jpg", "p"},
                  Refused(BadCut("+1,2"))},
        TLineCase{{"--cut", "1.5,2", "--size", "5x5", "--out", "a.jpg", "p"},
                  Refused(BadCut("1.5,2"))},
        TLineCase{
            {"--grid", "2x2", "--size", "5x5", "--format", "gif", "--out", "d", "p"},
            Refused("--format の値 \"gif\" が正しくありません (jpg、png、webp、bmp のいずれか)。")},
        TLineCase{
            {"--cut", "0,0", "--size", "5x5", "--format", "png", "--out", "a.png", "p"},
            Refused("--cut の保存形式は --out のファイルの拡張子 (.jpg .jpeg .bmp .png .webp) で"
                    "決まります。--format は指定できません。")},
        TLineCase{{"--cut", "0,0", "--size", "5x5", "--out", "d.jpg/", "p"},
                  Refused("--out のファイル \"d.jpg/\" の拡張子は .jpg、.jpeg、.bmp、.png、.webp の"
                          "いずれかにしてください。")}));

TArguments GridOf(TExportOptions encoding)
{
    return {.Mode = TMode::Grid,
            .Pictures = {"p"},
            .Columns = 2,
            .Rows = 2,
            .Width = 5,
            .Height = 5,
            .Export = encoding,
            .Out = "d"};
}

TLineCase Grid(std::vector<std::string> options, TArguments expected)
{
    std::vector<std::string> line{"--grid", "2x2", "--size", "5x5", "--out", "d", "p"};
    line.insert(line.begin(), options.begin(), options.end());
    return {line, std::move(expected)};
}

// The encoder's choices: each suits some formats only, and each value has its range.
INSTANTIATE_TEST_SUITE_P(
    Encoding, ArgumentsRead,
    testing::Values(
        Grid({"--quality", "1", "--progressive", "--optimize", "--chroma", "444", "--srgb"},
             GridOf({.JpegQuality = 1,
                     .Progressive = true,
                     .OptimizeCoding = true,
                     .Chroma = TChroma::Full444,
                     .ConvertToSrgb = true})),
        Grid({"--chroma=420", "--quality=100"}, GridOf({})),
        Grid({"--format", "webp", "--quality", "60"},
             GridOf({.Format = TBannerFormat::Webp, .WebpQuality = 60})),
        Grid({"--format", "webp", "--webp-lossless", "--srgb"},
             GridOf({.Format = TBannerFormat::Webp, .WebpLossless = true, .ConvertToSrgb = true})),
        Grid({"--format", "png", "--srgb"},
             GridOf({.Format = TBannerFormat::Png, .ConvertToSrgb = true})),
        TLineCase{{"--cut", "1,2", "--size", "5x5", "--quality", "80", "--out", "a.WEBP", "p"},
                  {.Mode = TMode::Cut,
                   .Pictures = {"p"},
                   .Width = 5,
                   .Height = 5,
                   .X = 1,
                   .Y = 2,
                   .Export = {.Format = TBannerFormat::Webp, .WebpQuality = 80},
                   .Out = "a.WEBP"}},
        Grid({"--quality", "0"},
             Refused("--quality の値 \"0\" が正しくありません (1〜100 の整数)。")),
        Grid({"--quality", "101"},
             Refused("--quality の値 \"101\" が正しくありません (1〜100 の整数)。")),
        Grid({"--quality", "9x"},
             Refused("--quality の値 \"9x\" が正しくありません (1〜100 の整数)。")),
        Grid({"--quality="}, Refused("--quality の値 \"\" が正しくありません (1〜100 の整数)。")),
        Grid({"--chroma", "422"},
             Refused("--chroma の値 \"422\" が正しくありません (444 か 420)。")),
        Grid({"--format", "png", "--quality", "90"},
             Refused("--quality は JPEG か非可逆の WebP の保存にだけ指定できます。")),
        Grid({"--format", "webp", "--webp-lossless", "--quality", "90"},
             Refused("--quality は JPEG か非可逆の WebP の保存にだけ指定できます。")),
        Grid({"--format", "webp", "--progressive"},
             Refused("--progressive は JPEG の保存にだけ指定できます。")),
        Grid({"--format", "bmp", "--chroma", "444"},
             Refused("--chroma は JPEG の保存にだけ指定できます。")),
        Grid({"--optimize", "--format", "png"},
             Refused("--optimize は JPEG の保存にだけ指定できます。")),
        Grid({"--webp-lossless"}, Refused("--webp-lossless は WebP の保存にだけ指定できます。")),
        TLineCase{{"--cut", "0,0", "--size", "5x5", "--progressive", "--out", "a.png", "p"},
                  Refused("--progressive は JPEG の保存にだけ指定できます。")},
        Grid({"--srgb", "--srgb"}, Refused("--srgb は 1 回だけ指定してください。")),
        Grid({"--progressive=yes"}, SyntaxError(TSyntax::UnexpectedValue, "--progressive")),
        TLineCase{{"--quality", "90", "p.jpg"},
                  Refused("--quality は --grid か --cut と一緒に指定してください。")}));

std::string BadCap(const std::string& text)
{
    return "--max-size の値 \"" + text +
           "\" が正しくありません (1 以上のバイト数。200k のように k (1000 バイト) か M (1000000 "
           "バイト) を付けられます)。";
}

// --max-size: bytes, thousands or millions, for every format (the formats without a
// quality are checked against it when written).
INSTANTIATE_TEST_SUITE_P(
    FileCap, ArgumentsRead,
    testing::Values(
        Grid({"--max-size", "200k"}, GridOf({.MaxFileBytes = 200'000})),
        Grid({"--max-size=3M", "--format", "webp", "--quality", "90"},
             GridOf({.Format = TBannerFormat::Webp, .WebpQuality = 90, .MaxFileBytes = 3'000'000})),
        Grid({"--max-size", "1", "--format", "png"},
             GridOf({.Format = TBannerFormat::Png, .MaxFileBytes = 1})),
        Grid({"--max-size", "12K", "--format", "webp", "--webp-lossless"},
             GridOf({.Format = TBannerFormat::Webp, .WebpLossless = true, .MaxFileBytes = 12'000})),
        Grid({"--max-size", "1000000M"}, GridOf({.MaxFileBytes = 1'000'000'000'000})),
        Grid({"--max-size", "1000001M"}, Refused(BadCap("1000001M"))),
        Grid({"--max-size", "9223372036854775807k"}, Refused(BadCap("9223372036854775807k"))),
        Grid({"--max-size", "0"}, Refused(BadCap("0"))),
        Grid({"--max-size", "-5k"}, Refused(BadCap("-5k"))),
        Grid({"--max-size", "1.5M"}, Refused(BadCap("1.5M"))),
        Grid({"--max-size", "200kb"}, Refused(BadCap("200kb"))),
        Grid({"--max-size", "200m"}, Refused(BadCap("200m"))),
        Grid({"--max-size", "k"}, Refused(BadCap("k"))), Grid({"--max-size="}, Refused(BadCap(""))),
        TLineCase{{"--max-size", "2k", "p.jpg"},
                  Refused("--max-size は --grid か --cut と一緒に指定してください。")}));

// What is missing or too much around the values, in the order the program checks.
INSTANTIATE_TEST_SUITE_P(
    Missing, ArgumentsRead,
    testing::Values(
        TLineCase{{"--grid", "2x2", "--cut", "0,0"},
                  Refused("--grid と --cut は同時に指定できません。")},
        TLineCase{{"--out", "x", "p.jpg"},
                  Refused("--size、--format、--out は --grid か --cut と一緒に指定してください。")},
        TLineCase{{"--grid", "2x2", "--size", "0x0"},
                  Refused("--out で保存先を指定してください。")},
        TLineCase{{"--cut", "0,0", "--out", "a.jpg", "p"},
                  Refused("--size でバナーの大きさを指定してください。")},
        TLineCase{{"--cut", "x", "--size", "5x5", "--out=", "p"},
                  Refused("--out の保存先が空です。")},
        TLineCase{{"--cut", "x", "--size", "5x5", "--out", "a.jpg"},
                  Refused("切り取る画像ファイルを指定してください。")},
        TLineCase{{"--cut", "x", "--size", "5x5", "--out", "a.jpg", "p", "q"},
                  Refused(BadCut("x"))}));

// Several pictures for a grid or a cut: Out is a folder; a cut of several takes --format
// (JPEG unless given), as a grid does, since no file name tells it.
INSTANTIATE_TEST_SUITE_P(
    SeveralPictures, ArgumentsRead,
    testing::Values(
        TLineCase{{"--grid", "2x2", "--size", "6x4", "--out", "d", "a.jpg", "b/a.png", "c.bmp"},
                  {.Mode = TMode::Grid,
                   .Pictures = {"a.jpg", "b/a.png", "c.bmp"},
                   .Columns = 2,
                   .Rows = 2,
                   .Width = 6,
                   .Height = 4,
                   .Out = "d"}},
        TLineCase{{"--cut", "1,-2", "--size", "6x4", "--format", "png", "--out", "d", "a", "b"},
                  {.Mode = TMode::Cut,
                   .Pictures = {"a", "b"},
                   .Width = 6,
                   .Height = 4,
                   .X = 1,
                   .Y = -2,
                   .Export = {.Format = TBannerFormat::Png},
                   .Out = "d"}},
        // A folder may be named like a file.
        TLineCase{{"--cut", "0,0", "--size", "6x4", "--out", "d.bmp", "a.jpg", "--", "-b.jpg"},
                  {.Mode = TMode::Cut,
                   .Pictures = {"a.jpg", "-b.jpg"},
                   .Width = 6,
                   .Height = 4,
                   .Out = "d.bmp"}},
        TLineCase{
            {"--cut", "0,0", "--size", "6x4", "--format", "gif", "--out", "d", "a", "b"},
            Refused("--format の値 \"gif\" が正しくありません (jpg、png、webp、bmp のいずれか)。")},
        TLineCase{{"--grid", "2x2", "--size", "6x4", "--out=", "a", "b"},
                  Refused("--out の保存先が空です。")}));

std::string BadFrom(const std::string& text)
{
    return "--from の値 \"" + text + "\" が正しくありません (幅x高さ、各 1〜65500 ピクセル)。";
}

// --from: the region each banner is resampled from; --place: the cut's position chosen by
// the picture, in place of --cut's X,Y.
INSTANTIATE_TEST_SUITE_P(
    Regions, ArgumentsRead,
    testing::Values(
        TLineCase{{"--cut", "3,-4", "--from", "120x80", "--size", "60x40", "--out", "a.jpg", "p"},
                  {.Mode = TMode::Cut,
                   .Pictures = {"p"},
                   .Width = 60,
                   .Height = 40,
                   .X = 3,
                   .Y = -4,
                   .FromWidth = 120,
                   .FromHeight = 80,
                   .Out = "a.jpg"}},
        TLineCase{{"--grid", "2x3", "--from=65500X8196", "--size", "5x5", "--out", "d", "p"},
                  {.Mode = TMode::Grid,
                   .Pictures = {"p"},
                   .Columns = 2,
                   .Rows = 3,
                   .Width = 5,
                   .Height = 5,
                   .FromWidth = 65500,
                   .FromHeight = 8196,
                   .Out = "d"}},
        TLineCase{{"--place", "attention", "--size", "6x4", "--out", "a.png", "p"},
                  {.Mode = TMode::Cut,
                   .Pictures = {"p"},
                   .Width = 6,
                   .Height = 4,
                   .Place = TArguments::TPlace::Attention,
                   .Export = {.Format = TBannerFormat::Png},
                   .Out = "a.png"}},
        TLineCase{{"--place=centre", "--from", "9x9", "--size", "6x4", "--format", "webp", "--out",
                   "d", "a", "b"},
                  {.Mode = TMode::Cut,
                   .Pictures = {"a", "b"},
                   .Width = 6,
                   .Height = 4,
                   .Place = TArguments::TPlace::Centre,
                   .FromWidth = 9,
                   .FromHeight = 9,
                   .Export = {.Format = TBannerFormat::Webp},
                   .Out = "d"}},
        Grid({"--from", "0x5"}, Refused(BadFrom("0x5"))),
        Grid({"--from", "-5x5"}, Refused(BadFrom("-5x5"))),
        Grid({"--from", "65501x1"}, Refused(BadFrom("65501x1"))),
        Grid({"--from", "65500x8197"}, Refused(BadFrom("65500x8197"))), // over 2 GiB of pixels
        Grid({"--from", "99999999999999999999x1"}, Refused(BadFrom("99999999999999999999x1"))),
        Grid({"--from", "60"}, Refused(BadFrom("60"))),
        Grid({"--from", "header"}, Refused(BadFrom("header"))), // sizes by name are for --size
        TLineCase{{"--from", "10x10", "p.jpg"},
                  Refused("--from は --grid か --cut と一緒に指定してください。")},
        TLineCase{{"--from", "10x10", "--size", "5x5", "--out", "d", "p.jpg"},
                  Refused("--size、--format、--out は --grid か --cut と一緒に指定してください。")},
        TLineCase{{"--place", "center", "--size", "5x5", "--out", "a.jpg", "p"},
                  Refused("--place の値 \"center\" が正しくありません (attention か centre)。")},
        TLineCase{{"--place", "", "--size", "5x5", "--out", "a.jpg", "p"},
                  Refused("--place の値 \"\" が正しくありません (attention か centre)。")},
        TLineCase{{"--cut", "0,0", "--place", "centre", "--size", "5x5", "--out", "a.jpg", "p"},
                  Refused("--cut X,Y と --place は同時に指定できません。"
                          "位置はどちらか一方で指定してください。")},
        Grid({"--place", "attention"}, Refused("--grid と --place は同時に指定できません。")),
        TLineCase{{"--place", "centre", "--size", "5x5", "--format", "png", "--out", "a.png", "p"},
                  Refused("--cut の保存形式は --out のファイルの拡張子 (.jpg .jpeg .bmp .png "
                          ".webp) で決まります。--format は指定できません。")},
        TLineCase{{"--place", "centre", "--size", "5x5", "--out", "a.jpg"},
                  Refused("切り取る画像ファイルを指定してください。")},
        TLineCase{{"--size", "5x5", "--out", "a.jpg", "p", "--place"},
                  SyntaxError(TSyntax::MissingValue, "--place")}));

// --size by name: WxH first, then the built-in keys in any case, then the sizes saved in
// the window, which are read only when the value is neither. A value that looks like WxH
// keeps the message about WxH; any other unknown name is told with the known keys.
TEST(ArgumentsSizeNames, WxhThenBuiltInKeysThenSavedNames)
{
    const std::string unknown = "\" は幅x高さでもサイズの名前でもありません。使える名前: header, "
                                "profile-banner, cover, channel-art, link-preview, full-hd, "
                                "leaderboard, medium-rectangle, default、またはウィンドウで登録"
                                "したサイズの名前。";
    struct TSizeCase {
        const char* Size;
        int Width, Height; // 0: refused with Error
        std::string Error;
        bool ReadsSaved; // the saved sizes were asked for
    };
    const TSizeCase cases[] = {
        {"1500x500", 1500, 500, "", false},
        {"header", 1500, 500, "", false},
        {"Link-Preview", 1200, 630, "", false},
        {"DEFAULT", 600, 200, "", false},
        {"ロゴ [横長]", 400, 100, "", true},
        {"huge", 0, 0, BadSize("huge"), true}, // saved, but too many pixels for a banner
        {"ロゴ", 0, 0, "--size の値 \"ロゴ" + unknown, true},
        {"heder", 0, 0, "--size の値 \"heder" + unknown, true},
        {"", 0, 0, "--size の値 \"" + unknown, true},
        {"60x", 0, 0, BadSize("60x"), true},
        {"+5x5", 0, 0, BadSize("+5x5"), true},
    };
    for (const TSizeCase& c : cases) {
        SCOPED_TRACE(c.Size);
        int reads = 0;
        const TSavedSizesSource saved = [&] {
            ++reads;
            return std::vector<TSizePreset>{{"ロゴ [横長]", {400, 100}}, {"huge", {65500, 65500}}};
        };
        const std::vector<std::string_view> argv{"bannercut", "--cut", "0,0",   "--size",
                                                 c.Size,      "--out", "a.jpg", "p.jpg"};
        const TArguments read = ReadArguments(argv, saved);
        EXPECT_EQ(reads, c.ReadsSaved ? 1 : 0);
        if (c.Width == 0) {
            EXPECT_EQ(read.Mode, TMode::Error);
            EXPECT_EQ(read.Error, c.Error);
            continue;
        }
        EXPECT_EQ(read.Mode, TMode::Cut) << read.Error;
        EXPECT_EQ(read.Width, c.Width);
        EXPECT_EQ(read.Height, c.Height);
    }
    // Without saved sizes (the launcher), a saved name is unknown.
    const std::vector<std::string_view> argv{"bannercut",   "--grid", "2x2", "--size",
                                             "ロゴ [横長]", "--out",  "d",   "p.jpg"};
    EXPECT_EQ(ReadArguments(argv).Error, "--size の値 \"ロゴ [横長]" + unknown);
}

// The extension that names a format, as a file's name ends; the folders before it do not count.
TEST(FileFormatOfPath, TheTextAfterTheLastDotOfTheName)
{
    EXPECT_EQ(FileFormatOfPath("a.jpg"), TBannerFormat::Jpeg);
    EXPECT_EQ(FileFormatOfPath("d.x/a.b.JPEG"), TBannerFormat::Jpeg);
    EXPECT_EQ(FileFormatOfPath(".png"), TBannerFormat::Png);
    EXPECT_EQ(FileFormatOfPath("a..Bmp"), TBannerFormat::Bmp);
    for (const char* path : {"a", "d.jpg/", "d.jpg/a", "a.jpg.gif", "a.", "a.j pg", "a.jpg "})
        EXPECT_EQ(FileFormatOfPath(path), std::nullopt) << path;
}

} // namespace
