#include "cli/QuickCut.h"

#include "imaging/ImagingLimits.h"
#include "imaging/JpegCore.h"
#include "imaging/PictureFile.h"
#include "fileio/SafeFile.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace {

// Valid UTF-8 as a decoder that replaces bad sequences reads it unchanged: no stray
// or overlong bytes, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            code = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            code = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        if ((length == 3 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) ||
            (length == 4 && (code < 0x10000 || code > 0x10ffff)))
            return false;
        i += length;
    }
    return true;
}

// An optional minus and 1 to 18 ASCII digits: a number the program reads the same way.
std::optional<std::int64_t> ReadNumber(std::string_view text, bool mayBeNegative)
{
    bool negative = false;
    if (mayBeNegative && !text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Two numbers around one of the separators.
std::optional<std::pair<std::int64_t, std::int64_t>> ReadPair(std::string_view text,
                                                              std::string_view separators,
                                                              bool mayBeNegative)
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

// A file name ending in .jpg or .jpeg in any case, with a name before it.
bool IsJpegFileName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.front() == '.')
        return false;
    std::string suffix(name.substr(dot + 1));
    for (char& c : suffix)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return suffix == "jpg" || suffix == "jpeg";
}

} // namespace

std::optional<TQuickCut> ReadQuickCut(int argc, const char* const* argv)
{
    std::optional<std::string_view> cutText, sizeText, outText, picture;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (!IsUtf8(argument))
            return std::nullopt;
        if (argument.empty() || argument.front() != '-') {
            if (picture)
                return std::nullopt;
            picture = argument;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        std::optional<std::string_view>* slot = name == "--cut"    ? &cutText
                                                : name == "--size" ? &sizeText
                                                : name == "--out"  ? &outText
                                                                   : nullptr;
        if (!slot || slot->has_value())
            return std::nullopt;
        if (equals != std::string_view::npos) {
            *slot = argument.substr(equals + 1);
        } else {
            // The next argument is the value, whatever it looks like.
            if (++i == argc || !IsUtf8(argv[i]))
                return std::nullopt;
            *slot = std::string_view(argv[i]);
        }
    }
    if (!cutText || !sizeText || !outText || !picture || outText->empty() ||
        !IsJpegFileName(*outText) || !IsJpegFileName(*picture))
        return std::nullopt;

    const auto size = ReadPair(*sizeText, "xX", false);
    if (!size || size->first < 1 || size->second < 1 || size->first > kMaxBannerSide ||
        size->second > kMaxBannerSide || size->first * size->second * 4 > kMaxPictureBytes)
        return std::nullopt;
    const auto origin = ReadPair(*cutText, ",", true);
    if (!origin || origin->first < INT_MIN || origin->second < INT_MIN ||
        origin->first + size->first - 1 > INT_MAX || origin->second + size->second - 1 > INT_MAX)
        return std::nullopt;

    TQuickCut cut;
    cut.X = int(origin->first);
    cut.Y = int(origin->second);
    cut.Width = int(size->first);
    cut.Height = int(size->second);
    cut.Picture = std::string(*picture);
    cut.Out = std::string(*outText);
    return cut;
}

bool RunQuickCut(const TQuickCut& cut)
{
    try {
        // Every check the program makes before decoding is made here first, so a picture
        // the program would refuse is handed over before any decoding.
        const TPictureFile picture(cut.Picture);
        TJpegDecodeWork work;
        TJpegReader reader(picture, work);
        // Parts of the banner outside the picture stay white.
        const std::size_t stride = std::size_t(cut.Width) * 4;
        const std::size_t bytes = stride * std::size_t(cut.Height);
        std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[bytes]);
        if (!pixels)
            return false;
        std::memset(pixels.get(), 0xff, bytes);
        reader.DecodeRegion(cut.X, cut.Y, cut.Width, cut.Height, pixels.get(),
                            std::ptrdiff_t(stride));
        std::string encoded;
        EncodeJpegPixels(pixels.get(), std::ptrdiff_t(stride), cut.Width, cut.Height, 100,
                         JpegOutputInto(encoded));
        ReplaceFileSafely(cut.Out, encoded);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
