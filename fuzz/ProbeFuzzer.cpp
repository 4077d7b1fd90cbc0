// The picture size probe over any bytes. The first byte picks the file's
// extension, and so the reader (BMP, JPEG, WMF, EMF, GIF, PNG, PSD, TIFF); the
// rest is the file.
#include "fuzz/FuzzSupport.h"
#include "imaging/ImagingError.h"
#include "imaging/PictureSize.h"

#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char* const kNames[] = {"p.bmp", "p.jpg", "p.wmf", "p.emf",
                                         "p.gif", "p.png", "p.psd", "p.tif"};
    if (size == 0)
        return -1;
    const std::string path = WriteFuzzFile(kNames[data[0] % std::size(kNames)], data + 1, size - 1);
    int width = 0;
    int height = 0;
    try {
        // A size the probe reports is never zero: that is its error.
        if (ReadPictureSize(path, width, height) && (width == 0 || height == 0))
            __builtin_trap();
    } catch (const EImagingError&) {
    }
    return 0;
}
