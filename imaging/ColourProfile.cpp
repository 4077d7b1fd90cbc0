#include "imaging/ColourProfile.h"

#include "imaging/IccProfile.h"

namespace {

bool IsRgbProfile(const QByteArray& icc)
{
    return IsRgbIccProfile(reinterpret_cast<const unsigned char*>(icc.constData()),
                           std::size_t(icc.size()));
}

} // namespace

QColorSpace ColourSpaceOfProfile(const QByteArray& icc)
{
    if (!IsRgbProfile(icc))
        return {};
    return QColorSpace::fromIccProfile(icc);
}

QColorSpace KeptColourSpace(const QColorSpace& space)
{
    return ColourSpaceOfProfile(space.iccProfile());
}

QByteArray EmbeddedProfile(const QImage& image)
{
    const QByteArray icc = image.colorSpace().iccProfile();
    return IsRgbProfile(icc) ? icc : QByteArray();
}

QImage ConvertedToSrgb(const QImage& image)
{
    const QColorSpace space = image.colorSpace();
    if (EmbeddedProfile(image).isEmpty() || space == QColorSpace(QColorSpace::SRgb)) {
        QImage untagged = image;
        untagged.setColorSpace(QColorSpace());
        return untagged;
    }
    if (!space.isValid())
        return image;
    QImage converted = image.convertedToColorSpace(QColorSpace::SRgb);
    converted.setColorSpace(QColorSpace());
    return converted;
}
