#include "cli/CutRegion.h"

#include "core/CutGeometry.h"
#include "imaging/AttentionPlace.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureFormats.h"
#include "imaging/PictureLoader.h"

#include <QFile>

namespace {

// The region `regionOf` gives for the picture's size, resampled to `size` when that is not
// its own; from a JPEG only the part the picture covers is decoded (the rest is white, as
// the whole picture's cut would be), however large the region or far beyond the picture.
TBanner RegionOfPicture(const QString& picturePath,
                        const std::function<QRect(const QSize&)>& regionOf, QSize size,
                        TOrientationRule orientation)
{
    if (!IsJpegPictureName(QFile::encodeName(picturePath).toStdString())) {
        const QImage picture = LoadPictureFile(picturePath, orientation);
        return TBanner(picture, regionOf(picture.size()), size);
    }
    const TJpegPart part =
        DecodeJpegPart(picturePath, regionOf, orientation, TJpegPartExtent::OnPicture);
    // The region's place relative to the pixels (subtracted, never negated: a place may
    // be the smallest int).
    return TBanner(part.Pixels,
                   QRect(part.Rect.topLeft() - part.PixelsRect.topLeft(), part.Rect.size()), size);
}

} // namespace

QSize RegionSize(const TCommandLine& request)
{
    return request.From.isEmpty() ? request.Size : request.From;
}

QRect GivenCutRegion(const TCommandLine& request)
{
    const QSize region = RegionSize(request);
    return CheckCut(request.Origin.x(), request.Origin.y(), region.width(), region.height());
}

TBanner CutOfPicture(const TCommandLine& request, const QString& picturePath)
{
    const QSize region = RegionSize(request);
    switch (request.Place) {
    case TCommandLine::TPlace::Given: {
        const QRect given = GivenCutRegion(request);
        return RegionOfPicture(
            picturePath, [&](const QSize&) { return given; }, request.Size, request.Orientation);
    }
    case TCommandLine::TPlace::Centre:
        return RegionOfPicture(
            picturePath,
            [&](const QSize& picture) { return QRect(CentredPlace(picture, region), region); },
            request.Size, request.Orientation);
    case TCommandLine::TPlace::Attention:
        break;
    }
    if (IsJpegPictureName(QFile::encodeName(picturePath).toStdString())) {
        // Chosen on a reduced decode, as the window chooses it; then only the region is cut.
        const QPoint origin = AttentionPlaceOfFile(picturePath, request.Orientation, region);
        return RegionOfPicture(
            picturePath, [&](const QSize&) { return QRect(origin, region); }, request.Size,
            request.Orientation);
    }
    // The place depends on the whole picture, as the window shows it.
    const QImage picture = LoadPictureFile(picturePath, request.Orientation);
    return TBanner(picture, QRect(AttentionPlace(picture, region), region), request.Size);
}
