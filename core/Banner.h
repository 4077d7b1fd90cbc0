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
// A scaled banner has a size other than its rectangle's: its pixels are the rectangle
// resampled to that size (Lanczos-3, see ResampledRegion), computed each time they are
// asked for; a view that shows one keeps its own materialised copy.
//
// Immutable and cheap to copy (one QImage reference, a QRect and a QSize). A
// default-constructed banner, or one whose rectangle or size has no area, is empty (0 x 0).
//
// The pixel copy is fastest when the picture is QImage::Format_RGB32, the format of
// the materialised banner; other formats are converted while copying.
class TBanner {
public:
    TBanner() = default;
    TBanner(QImage source, QRect rect);
    // The rectangle resampled to `size` (a size equal to the rectangle's is a plain banner).
    TBanner(QImage source, QRect rect, QSize size);

    int Width() const { return FSize.width(); }
    int Height() const { return FSize.height(); }
    QSize Size() const { return FSize; }
    bool IsEmpty() const { return FSize.isEmpty(); }
    // Whether the pixels are resampled: the size differs from the rectangle's.
    bool IsScaled() const { return FSize != FRect.size(); }

    // The picture the banner was cut from, and the rectangle within it.
    const QImage& Source() const { return FSource; }
    QRect Rect() const { return FRect; }

    // The banner's pixels as a new QImage::Format_RGB32 image of Size(): the part of
    // the rectangle inside the picture copied as one rectangle, white elsewhere; a
    // picture's transparent pixels are composed over white. An empty banner gives a null
    // image. The image has the picture's colour space (its colour profile).
    // Throws EBannerError when the image cannot be allocated.
    // A scaled banner is resampled by `threads` threads (0: as many as the cores); work
    // that runs banners in parallel already passes 1.
    QImage ToImage(int threads = 0) const;

    // As ToImage, but a picture with an alpha channel gives a QImage::Format_ARGB32
    // image that keeps its transparency (outside the picture still opaque white).
    QImage ToImageWithAlpha(int threads = 0) const;

    // Paints the part `exposed` of the banner (in banner coordinates: the banner's
    // top-left corner at (0, 0) of the painter) pixel for pixel, replacing what was
    // there (white outside the picture, transparent pixels composed over white).
    // Nothing outside the banner is touched, and nothing is allocated for the parts
    // not exposed, except for a scaled banner, which is resampled whole first.
    void Paint(QPainter& painter, const QRect& exposed) const;

private:
    // The banner's rectangle within the picture, in banner coordinates.
    QRect InsideSource() const;

    // A scaled banner's pixels, as ToImageWithAlpha gives them.
    QImage Resampled(int threads) const;

    QImage FSource;
    QRect FRect;
    QSize FSize{0, 0};
};
