#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

// One banner: a rectangle of a picture, held as a view. It keeps the picture
// (implicitly shared, so a later picture replacing it does not disturb the banner)
// and the rectangle in picture coordinates; it becomes pixels only when painted,
// materialised or stacked. Where the rectangle leaves the picture, the banner is white.
//
// Immutable and cheap to copy (one QImage reference and a QRect). A default-constructed
// banner, or one whose rectangle has no area, is empty (0 x 0).
//
// The pixel copy is fastest when the picture is QImage::Format_RGB32, the format of
// the materialised banner; other formats are converted while copying.
class TBanner {
public:
    TBanner() = default;
    TBanner(QImage source, QRect rect);

    int Width() const { return FRect.width(); }
    int Height() const { return FRect.height(); }
    QSize Size() const { return FRect.size(); }
    bool IsEmpty() const { return FRect.isEmpty(); }

    // The picture the banner was cut from, and the rectangle within it.
    const QImage& Source() const { return FSource; }
    QRect Rect() const { return FRect; }

    // The banner's pixels as a new QImage::Format_RGB32 image of Size(): the part of
    // the rectangle inside the picture copied as one rectangle, white elsewhere; a
    // picture's transparent pixels are composed over white. An empty banner gives a null
    // image. The image has the picture's colour space (its colour profile).
    // Throws EBannerError when the image cannot be allocated.
    QImage ToImage() const;

    // As ToImage, but a picture with an alpha channel gives a QImage::Format_ARGB32
    // image that keeps its transparency (outside the picture still opaque white).
    QImage ToImageWithAlpha() const;

    // Paints the part `exposed` of the banner (in banner coordinates: the banner's
    // top-left corner at (0, 0) of the painter) pixel for pixel, replacing what was
    // there (white outside the picture, transparent pixels composed over white).
    // Nothing outside the banner is touched, and nothing is allocated for the parts
    // not exposed.
    void Paint(QPainter& painter, const QRect& exposed) const;

private:
    // The banner's rectangle within the picture, in banner coordinates.
    QRect InsideSource() const;

    QImage FSource;
    QRect FRect;
};
