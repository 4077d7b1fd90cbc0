#include "core/SizePresets.h"

#include "core/CutRules.h"
#include "core/Utf8Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

// The names are marked for the catalogue (lupdate reads the mark) and translated where
// the window shows them; the mark is Qt's macro, defined alike for this code without Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace {

constexpr std::array kBuiltIns{
    TBuiltInSize{"header", QT_TRANSLATE_NOOP("SizePresets", "ヘッダー"), {1500, 500}},
    TBuiltInSize{
        "profile-banner", QT_TRANSLATE_NOOP("SizePresets", "プロフィールバナー"), {1584, 396}},
    TBuiltInSize{"cover", QT_TRANSLATE_NOOP("SizePresets", "ページカバー"), {820, 312}},
    TBuiltInSize{"channel-art", QT_TRANSLATE_NOOP("SizePresets", "チャンネルアート"), {2560, 1440}},
    TBuiltInSize{"link-preview", QT_TRANSLATE_NOOP("SizePresets", "リンクプレビュー"), {1200, 630}},
    TBuiltInSize{"full-hd", QT_TRANSLATE_NOOP("SizePresets", "フル HD"), {1920, 1080}},
    TBuiltInSize{"leaderboard", QT_TRANSLATE_NOOP("SizePresets", "リーダーボード"), {728, 90}},
    TBuiltInSize{
        "medium-rectangle", QT_TRANSLATE_NOOP("SizePresets", "レクタングル (中)"), {300, 250}},
    TBuiltInSize{"default", QT_TRANSLATE_NOOP("SizePresets", "既定"), {600, 200}},
};

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameAsciiText(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, AsciiLower, AsciiLower);
}

std::optional<int> ReadSide(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || error != std::errc() ||
        end != text.data() + text.size() || value < 1 || value > kMaxBannerSide)
        return std::nullopt;
    return int(value);
}

// What a name may hold unescaped in the settings file: nothing the file's code page,
// its key list or this value's own separators could read differently.
bool KeptAsIs(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

std::string Escaped(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (KeptAsIs(byte)) {
            text += c;
        } else {
            text += '%';
            text += kHex[byte >> 4];
            text += kHex[byte & 0xf];
        }
    }
    return text;
}

std::optional<std::string> Unescaped(std::string_view text)
{
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (!KeptAsIs(static_cast<unsigned char>(text[i])))
                return std::nullopt;
            name += text[i];
            continue;
        }
        unsigned byte = 0;
        const char* digits = text.data() + i + 1;
        if (text.size() - i < 3 || std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2)
            return std::nullopt;
        name += char(byte);
        i += 2;
    }
    return name;
}

std::optional<TSizePreset> ReadEntry(std::string_view entry)
{
    const std::size_t colon = entry.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    auto name = Unescaped(entry.substr(0, colon));
    const auto size = ReadSizeText(entry.substr(colon + 1));
    if (!name || !size || SizeNameProblem(*name) != TSizeNameProblem::None)
        return std::nullopt;
    return TSizePreset{std::move(*name), *size};
}

} // namespace

std::span<const TBuiltInSize> BuiltInSizes()
{
    return kBuiltIns;
}

const TBuiltInSize* BuiltInSizeKeyed(std::string_view key)
{
    const auto found = std::ranges::find_if(
        kBuiltIns, [&](const TBuiltInSize& size) { return SameAsciiText(size.Key, key); });
    return found == kBuiltIns.end() ? nullptr : &*found;
}

std::string BuiltInSizeKeys()
{
    std::string keys;
    for (const TBuiltInSize& size : kBuiltIns)
        keys.append(keys.empty() ? "" : ", ").append(size.Key);
    return keys;
}

std::optional<TBannerSize> ReadSizeText(std::string_view text)
{
    const std::size_t at = text.find_first_of("xX");
    if (at == std::string_view::npos)
        return std::nullopt;
    const auto width = ReadSide(text.substr(0, at));
    const auto height = ReadSide(text.substr(at + 1));
    if (!width || !height)
        return std::nullopt;
    return TBannerSize{*width, *height};
}

std::optional<TBannerSize> SizeNamed(std::string_view name, std::span<const TSizePreset> saved)
{
    if (const TBuiltInSize* builtIn = BuiltInSizeKeyed(name))
        return builtIn->Size;
    const auto found =
        std::ranges::find_if(saved, [&](const TSizePreset& size) { return size.Name == name; });
    if (found == saved.end())
        return std::nullopt;
    return found->Size;
}

TSizeNameProblem SizeNameProblem(std::string_view name)
{
    if (name.empty())
        return TSizeNameProblem::Empty;
    if (!IsUtf8(name) || std::ranges::any_of(name, [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7f;
        }))
        return TSizeNameProblem::ControlCharacter;
    if (Utf8Length(name) > kMaxSizeNameLength)
        return TSizeNameProblem::TooLong;
    if (name.find_first_not_of("0123456789xX") == std::string_view::npos)
        return TSizeNameProblem::ReadsAsSize;
    if (BuiltInSizeKeyed(name))
        return TSizeNameProblem::BuiltInKey;
    return TSizeNameProblem::None;
}

std::string FormatSavedSizes(std::span<const TSizePreset> sizes)
{
    std::string text;
    for (const TSizePreset& size : sizes) {
        if (!text.empty())
            text += ';';
        text += Escaped(size.Name) + ':' + std::to_string(size.Size.Width) + 'x' +
                std::to_string(size.Size.Height);
    }
    return text;
}

std::vector<TSizePreset> ReadSavedSizes(std::string_view text)
{
    std::vector<TSizePreset> sizes;
    while (!text.empty() && sizes.size() < kMaxSavedSizes) {
        const std::size_t end = std::min(text.find(';'), text.size());
        auto entry = ReadEntry(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (entry && std::ranges::find(sizes, entry->Name, &TSizePreset::Name) == sizes.end())
            sizes.push_back(std::move(*entry));
    }
    return sizes;
}
