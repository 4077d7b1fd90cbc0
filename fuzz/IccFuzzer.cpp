// The colour profile's reading over any bytes: as a JPEG, libjpeg's reassembly of its
// APP2 chunks and what the program keeps of it; as a PNG, the walk to an iCCP chunk;
// as a profile, Qt's parser and a conversion to sRGB with what it makes.
#include "fuzz/FuzzSupport.h"
#include "imaging/ColourProfile.h"
#include "imaging/IccProfile.h"
#include "imaging/JpegCore.h"
#include "imaging/PictureFile.h"

#include <QColorSpace>
#include <QImage>

#include <exception>

namespace {

// What the program keeps of a profile must hold up: an RGB profile, or nothing; a
// colour space Qt reads converts a small picture.
void CheckKept(const QByteArray& icc)
{
    const QColorSpace space = ColourSpaceOfProfile(icc);
    const QByteArray kept = space.iccProfile();
    if (!kept.isEmpty() &&
        (kept != icc || !IsRgbIccProfile(reinterpret_cast<const unsigned char*>(kept.constData()),
                                         std::size_t(kept.size()))))
        __builtin_trap();
    if (!space.isValid())
        return;
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(250, 20, 128, 200));
    picture.setColorSpace(space);
    const QImage converted = ConvertedToSrgb(picture);
    if (converted.size() != picture.size() || converted.colorSpace().isValid())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SilenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzFile("p.jpg", data, size);
    try {
        const TPictureFile file(path);
        const QByteArray png = ReadPngIccProfile(file);
        if (png.size() > kMaxIccProfileBytes)
            __builtin_trap();
        CheckKept(png);
        TJpegDecodeWork work;
        const TJpegReader reader(file, work);
        const std::vector<unsigned char>& icc = reader.IccProfile();
        if (!icc.empty() && !IsRgbIccProfile(icc.data(), icc.size()))
            __builtin_trap();
        CheckKept(QByteArray(reinterpret_cast<const char*>(icc.data()), qsizetype(icc.size())));
    } catch (const std::exception&) {
    }
    CheckKept(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
