#include "cli/QuickCut.h"

#include "cli/Arguments.h"
#include "core/Utf8Text.h"
#include "fileio/SafeFile.h"
#include "imaging/JpegCore.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureFormats.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

std::optional<TQuickCut> ReadQuickCut(int argc, const char* const* argv)
{
    // The program reads its arguments as UTF-8 and would read other bytes differently.
    std::vector<std::string_view> arguments(argv, argv + argc);
    if (!std::all_of(arguments.begin() + std::min(argc, 1), arguments.end(), IsUtf8))
        return std::nullopt;
    const TArguments request = ReadArguments(arguments);
    // Only the classic JPEG of one picture is written here, byte for byte as the program
    // writes it; several pictures, or one into a folder, are the program's batch.
    // A region resampled to the banner (--from) or a place the picture suggests (--place)
    // needs the resampler and the whole picture: the program's work too.
    if (request.Mode != TArguments::TMode::Cut || request.Export != TExportOptions{} ||
        request.Place != TArguments::TPlace::Given || request.FromWidth != 0 ||
        request.Pictures.size() != 1 || request.IntoFolder ||
        !IsJpegPictureName(request.Pictures.front()))
        return std::nullopt;
    // A banner whose last pixel lies beyond the largest position is the program's to refuse.
    if (std::int64_t(request.X) + request.Width - 1 > INT_MAX ||
        std::int64_t(request.Y) + request.Height - 1 > INT_MAX)
        return std::nullopt;
    return TQuickCut{request.X,  request.Y, request.Width, request.Height, request.Pictures.front(),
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
        // A picture with an orientation tag is the program's: it knows whether the user
        // has it turned upright.
        if (reader.Orientation() != 1)
            return false;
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
        // The picture's colour profile goes with the banner, as the program saves it.
        const std::vector<unsigned char>& icc = reader.IccProfile();
        EncodeJpegPixels(pixels.get(), std::ptrdiff_t(stride), cut.Width, cut.Height,
                         TJpegEncoding{}, JpegOutputInto(encoded),
                         std::string_view(reinterpret_cast<const char*>(icc.data()), icc.size()));
        ReplaceFileSafely(cut.Out, encoded);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
