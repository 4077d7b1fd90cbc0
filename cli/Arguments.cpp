#include "cli/Arguments.h"

#include "core/CutRules.h"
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
    TOptionName{TOption::Size, "", "size", "WxH"},
    TOptionName{TOption::Format, "", "format", "jpg|bmp|png"},
    TOptionName{TOption::Out, "", "out", "PATH"},
    TOptionName{TOption::Help, "h", "help", ""},
    TOptionName{TOption::Version, "v", "version", ""},
};
// Joined one-letter options ("-hv") are read as flags only.
static_assert(std::ranges::all_of(kOptions, [](const TOptionName& option) {
    return option.Letter.empty() || option.ValueName.empty();
}));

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

// The checks --grid and --cut share: a banner size, a place to save and a picture.
std::optional<std::string> ReadBannerRequest(const TFoundOptions& found, TArguments& request)
{
    if (!found.IsSet(TOption::Size))
        return "--size でバナーの大きさを指定してください。";
    if (!found.IsSet(TOption::Out))
        return "--out で保存先を指定してください。";
    const std::string_view sizeText = found.Value(TOption::Size);
    const auto size = ReadPair(sizeText, "xX", false);
    if (!size || size->first < 1 || size->second < 1 || size->first > kMaxBannerSide ||
        size->second > kMaxBannerSide || size->first * size->second * 4 > kMaxPictureBytes)
        return "--size の値 " + Quoted(sizeText) + " が正しくありません (幅x高さ、各 1〜" +
               std::to_string(kMaxBannerSide) + " ピクセル)。";
    request.Width = int(size->first);
    request.Height = int(size->second);
    request.Out = found.Value(TOption::Out);
    if (request.Out.empty())
        return "--out の保存先が空です。";
    if (request.Pictures.empty())
        return "切り取る画像ファイルを指定してください。";
    return std::nullopt;
}

// --format, where it is allowed; an error for a name it does not know.
std::optional<std::string> ReadFormat(const TFoundOptions& found, TArguments& request)
{
    if (!found.IsSet(TOption::Format))
        return std::nullopt;
    const auto format = BannerFormatNamed(found.Value(TOption::Format));
    if (!format)
        return "--format の値 " + Quoted(found.Value(TOption::Format)) +
               " が正しくありません (jpg、bmp、png のいずれか)。";
    request.Format = *format;
    return std::nullopt;
}

TArguments ReadGrid(const TFoundOptions& found, TArguments request)
{
    const std::string_view gridText = found.Value(TOption::Grid);
    const auto counts = ReadPair(gridText, "xX", false);
    if (!counts || counts->first < kMinGridCount || counts->second < kMinGridCount ||
        counts->first > kMaxGridCount || counts->second > kMaxGridCount)
        return Refused("--grid の値 " + Quoted(gridText) + " が正しくありません (列数x行数、各 " +
                       std::to_string(kMinGridCount) + "〜" + std::to_string(kMaxGridCount) +
                       ")。");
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
        return Refused(
            "--cut の保存形式は --out のファイルの拡張子 (.jpg .jpeg .bmp .png) で決まります。"
            "--format は指定できません。");
    const std::string_view originText = found.Value(TOption::Cut);
    const auto origin = ReadPair(originText, ",", true);
    if (!origin || origin->first < INT_MIN || origin->first > INT_MAX || origin->second < INT_MIN ||
        origin->second > INT_MAX)
        return Refused("--cut の値 " + Quoted(originText) + " が正しくありません (X,Y の整数)。");
    request.X = int(origin->first);
    request.Y = int(origin->second);
    if (intoFolder) {
        // Out is a folder: each picture's banner is named after the picture.
        if (auto error = ReadFormat(found, request))
            return Refused(std::move(*error));
        request.Mode = TArguments::TMode::Cut;
        return request;
    }
    const auto format = FileFormatOfPath(request.Out);
    if (!format)
        return Refused("--out のファイル " + Quoted(request.Out) +
                       " の拡張子は .jpg、.jpeg、.bmp、.png のいずれかにしてください。");
    request.Format = *format;
    request.Mode = TArguments::TMode::Cut;
    return request;
}

} // namespace

std::span<const TOptionName> CommandLineOptions()
{
    return kOptions;
}

std::optional<TBannerFormat> FileFormatOfPath(std::string_view path)
{
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    return BannerFormatNamed(name.substr(dot + 1));
}

TArguments ReadArguments(std::span<const std::string_view> arguments)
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
        return Refused(found.Repeated() + " は 1 回だけ指定してください。");

    if (found.IsSet(TOption::Help)) {
        request.Mode = TArguments::TMode::Help;
        return request;
    }
    if (found.IsSet(TOption::Version)) {
        request.Mode = TArguments::TMode::Version;
        return request;
    }
    const bool grid = found.IsSet(TOption::Grid);
    const bool cut = found.IsSet(TOption::Cut);
    if (grid && cut)
        return Refused("--grid と --cut は同時に指定できません。");
    if (!grid && !cut) {
        if (found.IsSet(TOption::Size) || found.IsSet(TOption::Format) || found.IsSet(TOption::Out))
            return Refused("--size、--format、--out は --grid か --cut と一緒に指定してください。");
        return request; // the window, with the files given
    }
    if (auto error = ReadBannerRequest(found, request))
        return Refused(std::move(*error));
    return grid ? ReadGrid(found, std::move(request)) : ReadCut(found, std::move(request));
}
