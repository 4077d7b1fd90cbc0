#include "cli/QuickCut.h"

#include "cli/Arguments.h"
#include "imaging/JpegCore.h"
#include "imaging/PictureFile.h"
#include "fileio/SafeFile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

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

} // namespace

std::optional<TQuickCut> ReadQuickCut(int argc, const char* const* argv)
{
    // The program reads its arguments as UTF-8 and would read other bytes differently.
    std::vector<std::string_view> arguments(argv, argv + argc);
    if (!std::all_of(arguments.begin() + std::min(argc, 1), arguments.end(), IsUtf8))
        return std::nullopt;
    const TArguments request = ReadArguments(arguments);
    // Several pictures are the program's: it works on them in parallel.
    if (request.Mode != TArguments::TMode::Cut || request.Pictures.size() != 1 ||
        request.Format != TBannerFormat::Jpeg ||
        FileFormatOfPath(request.Pictures.front()) != TBannerFormat::Jpeg)
        return std::nullopt;
    // A banner whose last pixel lies beyond the largest position is the program's to refuse.
    if (std::int64_t(request.X) + request.Width - 1 > INT_MAX ||
        std::int64_t(request.Y) + request.Height - 1 > INT_MAX)
        return std::nullopt;
    return TQuickCut{request.X, request.Y, request.Width, request.Height, request.Pictures.front(),
                     request.Out};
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
