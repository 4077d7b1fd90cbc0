#include "cli/Arguments.h"

#include "core/CutRules.h"
#include "core/Texts.h"
#include "i18n/Language.h"
#include "imaging/ImagingLimits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <utility>

namespace {

constexpr std::array kOptions{
    TOptionName{TOption::Grid, "", "grid", "COLSxROWS"},
    TOptionName{TOption::Cut, "", "cut", "X,Y"},
    TOptionName{TOption::Place, "", "place", "attention|centre"},
    TOptionName{TOption::From, "", "from", "WxH"},
    TOptionName{TOption::Size, "", "size", "WxH|NAME"},
    TOptionName{TOption::Format, "", "format", "jpg|png|webp|bmp"},
    TOptionName{TOption::Quality, "", "quality", "N"},
    TOptionName{TOption::Progressive, "", "progressive", ""},
    TOptionName{TOption::Optimize, "", "optimize", ""},
    TOptionName{TOption::Chroma, "", "chroma", "444|420"},
    TOptionName{TOption::WebpLossless, "", "webp-lossless", ""},
    TOptionName{TOption::Srgb, "", "srgb", ""},
    TOptionName{TOption::MaxSize, "", "max-size", "BYTES"},
    TOptionName{TOption::Out, "", "out", "PATH"},
    TOptionName{TOption::Help, "h", "help", ""},
    TOptionName{TOption::Version, "v", "version", ""},
};
// The options that choose the region banners are resampled from and how they are encoded:
// each belongs to --grid or --cut.
constexpr std::array kRegionAndEncodingOptions{
    TOption::From,   TOption::Quality,      TOption::Progressive, TOption::Optimize,
    TOption::Chroma, TOption::WebpLossless, TOption::Srgb,        TOption::MaxSize};

// In the order of TOption, which indexes it.
constexpr bool IndexedByOption()
{
    for (std::size_t i = 0; i < kOptions.size(); ++i)
        if (std::size_t(kOptions[i].Option) != i)
            return false;
    return true;
}
static_assert(IndexedByOption());
// Joined one-letter options ("-hv") are read as flags only.
static_assert(std::ranges::all_of(kOptions, [](const TOptionName& option) {
    return option.Letter.empty() || option.ValueName.empty();
}));

std::string_view OptionName(TOption option)
{
    return kOptions[std::size_t(option)].Name;
}

// Either name of an option: "h" and "help" alike, after "-" or "--".
const TOptionName* OptionNamed(std::string_view name)
{
    const auto found = std::ranges::find_if(kOptions, [&](const TOptionName& option) {
        return name == option.Name || (!option.Letter.empty() && name == option.Letter);
    });
    return found == kOptions.end() ? nullptr : &*found;
}

// A whole number of ASCII digits (after a minus where allowed), in the range of 64 bits.
std::optional<std::int64_t> ReadNumber(std::string_view text, bool mayBeNegative)
{
    if (text.empty() || (text.front() == '-' && !mayBeNegative))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Two numbers around the first of the separators.
std::optional<std::pair<std::int64_t, std::int64_t>>
ReadPair(std::string_view text, std::string_view separators, bool mayBeNegative)
{
    const std::size_t at = text.find_first_of(separators);
    if (at == std::string_view::npos)
        return std::nullopt;
    const auto first = ReadNumber(text.substr(0, at), mayBeNegative);
    const auto second = ReadNumber(text.substr(at + 1), mayBeNegative);
    if (!first || !second)
        return std::nullopt;
    return std::make_pair(*first, *second);
}

// The length of the UTF-8 sequence a byte starts (1 for anything that is not a lead).
std::size_t SequenceLength(unsigned char lead)
{
    return lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
}

TArguments Refused(std::string error,
                   TArguments::TSyntaxError syntax = TArguments::TSyntaxError::None)
{
    TArguments request;
    request.Mode = TArguments::TMode::Error;
    request.Syntax = syntax;
    request.Error = std::move(error);
    return request;
}

std::string Quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

// The options found on a line: each one's value and how it was written.
class TFoundOptions {
public:
    void Note(const TOptionName& option, std::string_view written, std::string_view value = {})
    {
        auto& slot = FSlots[std::size_t(option.Option)];
        if (slot && FRepeated.empty())
            FRepeated.assign(written);
        slot = value;
    }
    bool IsSet(TOption option) const { return FSlots[std::size_t(option)].has_value(); }
    std::string_view Value(TOption option) const
    {
        return FSlots[std::size_t(option)].value_or("");
    }
    // The first option given a second time, as written there; empty when none was.
    const std::string& Repeated() const { return FRepeated; }

private:
    std::array<std::optional<std::string_view>, kOptions.size()> FSlots;
    std::string FRepeated;
};

// A size out of range, or not WxH, given to --size or --from.
std::string SizeRangeMessage(std::string_view sizeText, std::string_view option = "--size")
{
    return Filled(InLanguage("%1 の値 %2 が正しくありません (幅x高さ、各 1〜%3 ピクセル)。",
                             "The value %2 of %1 is not valid (WxH, each 1 to %3 pixels)."),
                  {option, Quoted(sizeText), std::to_string(kMaxBannerSide)});
}

// No more pixels than the imaging library takes in one image.
bool FitsOneImage(TBannerSize size)
{
    return std::int64_t(size.Width) * size.Height * 4 <= kMaxPictureBytes;
}

// A value of --size that names no size: one that looks like WxH gets the message about
// WxH, anything else is taken for an unknown name.
std::string UnknownSizeMessage(std::string_view sizeText)
{
    const bool looksLikeSize =
        sizeText.find_first_of("0123456789") != std::string_view::npos &&
        std::ranges::none_of(sizeText, [](char c) {
            return c != 'x' && c != 'X' && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        });
    if (looksLikeSize)
        return SizeRangeMessage(sizeText);
    return Filled(InLanguage("--size の値 %1 は幅x高さでもサイズの名前でもありません。使える名前: "
                             "%2、またはウィンドウで登録したサイズの名前。",
                             "The value %1 of --size is neither WxH nor a size name. Known names: "
                             "%2, or the name of a size saved in the window."),
                  {Quoted(sizeText), BuiltInSizeKeys()});
}

// WxH first, then a built-in key, then a saved name; the launcher knows the first two
// and leaves a line with any other name to the program.
std::optional<TBannerSize> ReadBannerSize(std::string_view sizeText, const TSavedSizesSource& saved)
{
    if (const auto size = ReadSizeText(sizeText))
        return size;
    if (const TBuiltInSize* builtIn = BuiltInSizeKeyed(sizeText))
        return builtIn->Size;
    return saved ? SizeNamed(sizeText, saved()) : std::nullopt;
}

// The checks --grid and --cut share: a banner size, a place to save and one picture.
std::optional<std::string> ReadBannerRequest(const TFoundOptions& found, TArguments& request,
                                             const TSavedSizesSource& saved)
{
    if (!found.IsSet(TOption::Size))
        return InLanguage("--size でバナーの大きさを指定してください。",
                          "Give the banner's size with --size.");
    if (!found.IsSet(TOption::Out))
        return InLanguage("--out で保存先を指定してください。", "Give where to save with --out.");
    const std::string_view sizeText = found.Value(TOption::Size);
    const auto size = ReadBannerSize(sizeText, saved);
    if (!size)
        return UnknownSizeMessage(sizeText);
    if (!FitsOneImage(*size))
        return SizeRangeMessage(sizeText);
    request.Width = size->Width;
    request.Height = size->Height;
    request.Out = found.Value(TOption::Out);
    if (request.Out.empty())
        return InLanguage("--out の保存先が空です。",
                          "The place to save given with --out is empty.");
    if (request.Pictures.empty())
        return InLanguage("切り取る画像ファイルを指定してください。",
                          "Give the picture file to cut.");
    return std::nullopt;
}

// The encoder's choices, once the format is known: each must suit it.
std::optional<std::string> ReadEncoding(const TFoundOptions& found, TExportOptions& options)
{
    const bool jpeg = options.Format == TBannerFormat::Jpeg;
    const bool webp = options.Format == TBannerFormat::Webp;
    for (const TOption option : {TOption::Progressive, TOption::Optimize, TOption::Chroma})
        if (found.IsSet(option) && !jpeg)
            return Filled(InLanguage("%1 は JPEG の保存にだけ指定できます。",
                                     "%1 can only be given when saving JPEG."),
                          {"--" + std::string(OptionName(option))});
    if (found.IsSet(TOption::WebpLossless) && !webp)
        return InLanguage("--webp-lossless は WebP の保存にだけ指定できます。",
                          "--webp-lossless can only be given when saving WebP.");
    options.Progressive = found.IsSet(TOption::Progressive);
    options.OptimizeCoding = found.IsSet(TOption::Optimize);
    options.WebpLossless = found.IsSet(TOption::WebpLossless);
    options.ConvertToSrgb = found.IsSet(TOption::Srgb);
    if (found.IsSet(TOption::Chroma)) {
        const std::string_view chroma = found.Value(TOption::Chroma);
        if (chroma != "444" && chroma != "420")
            return Filled(InLanguage("--chroma の値 %1 が正しくありません (444 か 420)。",
                                     "The value %1 of --chroma is not valid (444 or 420)."),
                          {Quoted(chroma)});
        options.Chroma = chroma == "444" ? TChroma::Full444 : TChroma::Subsampled420;
    }
    if (found.IsSet(TOption::MaxSize)) {
        const std::string_view capText = found.Value(TOption::MaxSize);
        const auto cap = ReadFileCap(capText);
        if (!cap)
            return Filled(InLanguage("--max-size の値 %1 が正しくありません (1 以上のバイト数。"
                                     "200k のように k (1000 バイト) か M (1000000 バイト) "
                                     "を付けられます)。",
                                     "The value %1 of --max-size is not valid (a number of "
                                     "bytes from 1, or of thousands with k or millions with M, "
                                     "as in 200k)."),
                          {Quoted(capText)});
        options.MaxFileBytes = *cap;
    }
    if (found.IsSet(TOption::Quality)) {
        const std::string_view qualityText = found.Value(TOption::Quality);
        const auto quality = ReadNumber(qualityText, false);
        if (!quality || *quality < 1 || *quality > 100)
            return Filled(InLanguage("--quality の値 %1 が正しくありません (1〜100 の整数)。",
                                     "The value %1 of --quality is not valid (a whole number "
                                     "from 1 to 100)."),
                          {Quoted(qualityText)});
        if (!jpeg && !(webp && !options.WebpLossless))
            return InLanguage("--quality は JPEG か非可逆の WebP の保存にだけ指定できます。",
                              "--quality can only be given when saving JPEG or lossy WebP.");
        (jpeg ? options.JpegQuality : options.WebpQuality) = int(*quality);
    }
    return std::nullopt;
}

// --format, where it is allowed, then the encoder's choices, which must suit it.
std::optional<std::string> ReadFormat(const TFoundOptions& found, TArguments& request)
{
    if (found.IsSet(TOption::Format)) {
        const auto format = BannerFormatNamed(found.Value(TOption::Format));
        if (!format)
            return Filled(
                InLanguage("--format の値 %1 が正しくありません (jpg、png、webp、bmp のいずれか)。",
                           "The value %1 of --format is not valid (one of jpg, png, webp, bmp)."),
                {Quoted(found.Value(TOption::Format))});
        request.Export.Format = *format;
    }
    return ReadEncoding(found, request.Export);
}

// --from: the region each banner is resampled from, as large as a banner may be.
std::optional<std::string> ReadFrom(const TFoundOptions& found, TArguments& request)
{
    if (!found.IsSet(TOption::From))
        return std::nullopt;
    const std::string_view fromText = found.Value(TOption::From);
    const auto region = ReadSizeText(fromText);
    if (!region || !FitsOneImage(*region))
        return SizeRangeMessage(fromText, "--from");
    request.FromWidth = region->Width;
    request.FromHeight = region->Height;
    return std::nullopt;
}

// Where --cut X,Y or --place puts the region.
std::optional<std::string> ReadCutPlace(const TFoundOptions& found, TArguments& request)
{
    if (found.IsSet(TOption::Place)) {
        const std::string_view name = found.Value(TOption::Place);
        if (name != "attention" && name != "centre")
            return Filled(InLanguage("--place の値 %1 が正しくありません (attention か centre)。",
                                     "The value %1 of --place is not valid (attention or centre)."),
                          {Quoted(name)});
        request.Place =
            name == "centre" ? TArguments::TPlace::Centre : TArguments::TPlace::Attention;
        return std::nullopt;
    }
    const std::string_view originText = found.Value(TOption::Cut);
    const auto origin = ReadPair(originText, ",", true);
    if (!origin || origin->first < INT_MIN || origin->first > INT_MAX || origin->second < INT_MIN ||
        origin->second > INT_MAX)
        return Filled(InLanguage("--cut の値 %1 が正しくありません (X,Y の整数)。",
                                 "The value %1 of --cut is not valid (X,Y, whole numbers)."),
                      {Quoted(originText)});
    request.X = int(origin->first);
    request.Y = int(origin->second);
    return std::nullopt;
}

TArguments ReadGrid(const TFoundOptions& found, TArguments request)
{
    const std::string_view gridText = found.Value(TOption::Grid);
    const auto counts = ReadPair(gridText, "xX", false);
    if (!counts || counts->first < kMinGridCount || counts->second < kMinGridCount ||
        counts->first > kMaxGridCount || counts->second > kMaxGridCount)
        return Refused(Filled(
            InLanguage("--grid の値 %1 が正しくありません (列数x行数、各 %2〜%3)。",
                       "The value %1 of --grid is not valid (COLSxROWS, each %2 to %3)."),
            {Quoted(gridText), std::to_string(kMinGridCount), std::to_string(kMaxGridCount)}));
    request.Columns = int(counts->first);
    request.Rows = int(counts->second);
    if (auto error = ReadFormat(found, request))
        return Refused(std::move(*error));
    request.Mode = TArguments::TMode::Grid;
    return request;
}

TArguments ReadCut(const TFoundOptions& found, TArguments request)
{
    const bool intoFolder = request.Pictures.size() > 1;
    if (found.IsSet(TOption::Format) && !intoFolder)
        return Refused(InLanguage(
            "--cut の保存形式は --out のファイルの拡張子 (.jpg .jpeg .bmp .png .webp) "
            "で決まります。"
            "--format は指定できません。",
            "With --cut the format follows the extension of the --out file (.jpg .jpeg .bmp "
            ".png .webp); --format cannot be given."));
    if (auto error = ReadCutPlace(found, request))
        return Refused(std::move(*error));
    if (intoFolder) {
        // Out is a folder: each picture's banner is named after the picture.
        if (auto error = ReadFormat(found, request))
            return Refused(std::move(*error));
        request.Mode = TArguments::TMode::Cut;
        return request;
    }
    const auto format = FileFormatOfPath(request.Out);
    if (!format)
        return Refused(
            Filled(InLanguage("--out のファイル %1 の拡張子は .jpg、.jpeg、.bmp、.png、.webp "
                              "のいずれかにしてください。",
                              "The --out file %1 must end in .jpg, .jpeg, .bmp, .png or .webp."),
                   {Quoted(request.Out)}));
    request.Export.Format = *format;
    if (auto error = ReadEncoding(found, request.Export))
        return Refused(std::move(*error));
    request.Mode = TArguments::TMode::Cut;
    return request;
}

} // namespace

std::span<const TOptionName> CommandLineOptions()
{
    return kOptions;
}

std::optional<std::int64_t> ReadFileCap(std::string_view text)
{
    std::int64_t unit = 1;
    if (!text.empty() && (text.back() == 'k' || text.back() == 'K' || text.back() == 'M')) {
        unit = text.back() == 'M' ? 1'000'000 : 1'000;
        text.remove_suffix(1);
    }
    const auto count = ReadNumber(text, false);
    if (!count || *count < 1 || *count > kMaxFileCap / unit)
        return std::nullopt;
    return *count * unit;
}

std::optional<TBannerFormat> FileFormatOfPath(std::string_view path)
{
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    return BannerFormatNamed(name.substr(dot + 1));
}

TArguments ReadArguments(std::span<const std::string_view> arguments,
                         const TSavedSizesSource& saved)
{
    using TSyntaxError = TArguments::TSyntaxError;
    TFoundOptions found;
    TArguments request;
    std::vector<std::string_view> unknown;
    // Of the errors below, the last one found is told.
    TSyntaxError syntax = TSyntaxError::None;
    std::string_view syntaxSubject;
    bool onlyFiles = false;

    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (onlyFiles || argument.size() < 2 || argument.front() != '-') {
            request.Pictures.emplace_back(argument);
            continue;
        }
        const std::size_t equals = argument.find('=');
        if (argument[1] == '-') {
            if (argument.size() == 2) {
                onlyFiles = true;
                continue;
            }
            const std::string_view name =
                argument.substr(2, equals == std::string_view::npos ? equals : equals - 2);
            const TOptionName* option = OptionNamed(name);
            if (!option) {
                unknown.push_back(name);
            } else if (option->ValueName.empty()) {
                if (equals != std::string_view::npos) {
                    syntax = TSyntaxError::UnexpectedValue;
                    syntaxSubject = argument.substr(0, equals);
                }
                found.Note(*option, argument);
            } else if (equals != std::string_view::npos) {
                found.Note(*option, argument.substr(0, equals), argument.substr(equals + 1));
            } else if (i + 1 < arguments.size()) {
                // The next argument is the value, whatever it looks like.
                found.Note(*option, argument, arguments[++i]);
            } else {
                syntax = TSyntaxError::MissingValue;
                syntaxSubject = argument;
            }
            continue;
        }
        // One-letter options, maybe joined: each letter is one (a character beyond
        // U+FFFF counts as two, each named "?", as the program's parser sees it).
        const TOptionName* last = nullptr;
        for (std::size_t at = 1; at < argument.size();) {
            const std::size_t length = std::min(
                SequenceLength(static_cast<unsigned char>(argument[at])), argument.size() - at);
            const std::string_view letter = argument.substr(at, length);
            at += length;
            last = OptionNamed(letter);
            if (length == 4) {
                unknown.insert(unknown.end(), 2, "?");
                continue;
            }
            if (!last) {
                unknown.push_back(letter);
                continue;
            }
            found.Note(*last, "-" + std::string(letter));
            if (at < argument.size() && argument[at] == '=')
                break;
        }
        if (last && equals != std::string_view::npos) {
            syntax = TSyntaxError::UnexpectedValue;
            syntaxSubject = argument.substr(0, equals);
        }
    }

    if (syntax != TSyntaxError::None)
        return Refused(std::string(syntaxSubject), syntax);
    if (!unknown.empty()) {
        std::string names(unknown.front());
        for (auto name = unknown.begin() + 1; name != unknown.end(); ++name)
            names.append(", ").append(*name);
        return Refused(names, unknown.size() == 1 ? TSyntaxError::UnknownOption
                                                  : TSyntaxError::UnknownOptions);
    }
    if (!found.Repeated().empty())
        return Refused(Filled(InLanguage("%1 は 1 回だけ指定してください。", "Give %1 only once."),
                              {found.Repeated()}));

    if (found.IsSet(TOption::Help)) {
        request.Mode = TArguments::TMode::Help;
        return request;
    }
    if (found.IsSet(TOption::Version)) {
        request.Mode = TArguments::TMode::Version;
        return request;
    }
    const bool grid = found.IsSet(TOption::Grid);
    // --place stands for --cut's position.
    const bool cut = found.IsSet(TOption::Cut) || found.IsSet(TOption::Place);
    if (grid && found.IsSet(TOption::Cut))
        return Refused(InLanguage("--grid と --cut は同時に指定できません。",
                                  "--grid and --cut cannot be given together."));
    if (grid && found.IsSet(TOption::Place))
        return Refused(InLanguage("--grid と --place は同時に指定できません。",
                                  "--grid and --place cannot be given together."));
    if (found.IsSet(TOption::Cut) && found.IsSet(TOption::Place))
        return Refused(InLanguage(
            "--cut X,Y と --place は同時に指定できません。位置はどちらか一方で指定してください。",
            "--cut X,Y and --place cannot be given together: give the position with one of "
            "them."));
    if (!grid && !cut) {
        if (found.IsSet(TOption::Size) || found.IsSet(TOption::Format) || found.IsSet(TOption::Out))
            return Refused(
                InLanguage("--size、--format、--out は --grid か --cut と一緒に指定してください。",
                           "Give --size, --format and --out with --grid or --cut."));
        for (const TOption option : kRegionAndEncodingOptions)
            if (found.IsSet(option))
                return Refused(Filled(InLanguage("%1 は --grid か --cut と一緒に指定してください。",
                                                 "Give %1 with --grid or --cut."),
                                      {"--" + std::string(OptionName(option))}));
        return request; // the window, with the files given
    }
    if (auto error = ReadBannerRequest(found, request, saved))
        return Refused(std::move(*error));
    if (auto error = ReadFrom(found, request))
        return Refused(std::move(*error));
    return grid ? ReadGrid(found, std::move(request)) : ReadCut(found, std::move(request));
}
