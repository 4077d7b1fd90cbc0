#include "imaging/PictureFormats.h"

#include "imaging/PictureSize.h"

#include <algorithm>
#include <array>

namespace {

constexpr TPictureDecoder kJpeg = TPictureDecoder::Jpeg;
constexpr TPictureDecoder kBmp = TPictureDecoder::Bmp;
constexpr TPictureDecoder kByQt = TPictureDecoder::QtReader;
constexpr TPictureDecoder kHeif = TPictureDecoder::Heif;

// WMF, EMF and PSD have a probe, but Qt has no reader for them here: such a file is
// refused when decoded, after its size was read, and the open dialog does not list it.
constexpr std::array kFormats{
    TPictureFormat{".bmp", kBmp, "bmp", ReadBmpSize, true},
    TPictureFormat{".jpg", kJpeg, "jpeg", ReadJpegSize, true},
    TPictureFormat{".jpeg", kJpeg, "jpeg", ReadJpegSize, true},
    TPictureFormat{".png", kByQt, "png", ReadPngSize, false},
    TPictureFormat{".psd", kByQt, "psd", ReadPsdSize, false},
    TPictureFormat{".wmf", kByQt, "wmf", ReadWmfSize, false},
    TPictureFormat{".emf", kByQt, "emf", ReadEmfSize, false},
    TPictureFormat{".gif", kByQt, "gif", ReadGifSize, false},
    TPictureFormat{".tif", kByQt, "tiff", ReadTiffSize, false},
    TPictureFormat{".tiff", kByQt, "tiff", ReadTiffSize, false},
    TPictureFormat{".webp", kByQt, "webp", nullptr, false},
    // Sized by libheif from the file's boxes before decoding (imaging/HeifCodec).
    TPictureFormat{".heic", kHeif, "", nullptr, false},
    TPictureFormat{".heif", kHeif, "", nullptr, false},
    TPictureFormat{".hif", kHeif, "", nullptr, false},
    TPictureFormat{".avif", kHeif, "", nullptr, false},
};

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

std::span<const TPictureFormat> PictureFormats()
{
    return kFormats;
}

const TPictureFormat* PictureFormatOfName(std::string_view fileName)
{
    const std::string_view name = fileName.substr(fileName.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return nullptr;
    const std::string_view extension = name.substr(dot);
    const auto found = std::ranges::find_if(kFormats, [&](const TPictureFormat& format) {
        return std::ranges::equal(extension, format.Extension, {}, AsciiLower);
    });
    return found == kFormats.end() ? nullptr : &*found;
}

bool IsJpegPictureName(std::string_view fileName)
{
    const TPictureFormat* format = PictureFormatOfName(fileName);
    return format && format->Decoder == TPictureDecoder::Jpeg;
}

std::string ProbedExtensionList()
{
    std::string list;
    for (const TPictureFormat& format : kFormats) {
        if (!format.Probe)
            continue;
        if (!list.empty())
            list += ", ";
        list += '*';
        list += format.Extension;
    }
    return list;
}
