#include "cli/CutRegion.h"

#include "core/CutGeometry.h"
#include "imaging/AttentionPlace.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureLoader.h"

namespace {

bool IsJpegName(const QString& path)
{
    return FileFormatOfPath(path.toStdString()) == TBannerFormat::Jpeg;
}

// The region at `rect` of a picture, resampled to `size` when that is not its own; from
// a JPEG only the part the picture covers is decoded (the rest is white, as the whole
// picture's cut would be), however large the region or far beyond the picture.
TBanner RegionOfPicture(const QString& picturePath, QRect rect, QSize size,
                        TOrientationRule orientation)
{
    if (!IsJpegName(picturePath))
        return TBanner(LoadPictureFile(picturePath, orientation), rect, size);
    const TJpegPart part =
        DecodeJpegPart(picturePath, rect, orientation, TJpegPartExtent::OnPicture);
    // The region's place relative to the pixels (subtracted, never negated: a place may
    // be the smallest int).
    return TBanner(part.Pixels, QRect(rect.topLeft() - part.PictureRect.topLeft(), rect.size()),
                   size);
}

} // namespace

QSize RegionSize(const TCommandLine& request)
{
    return request.From.isEmpty() ? request.Size : request.From;
}

QRect GivenCutRegion(const TCommandLine& request)
{
    const QSize region = RegionSize(request);
    return CutBanner(QImage(), request.Origin.x(), request.Origin.y(), region.width(),
                     region.height())
        .Rect();
}

TBanner CutOfPicture(const TCommandLine& request, const QString& picturePath)
{
    if (request.Place == TCommandLine::TPlace::Given)
        return RegionOfPicture(picturePath, GivenCutRegion(request), request.Size,
                               request.Orientation);
    const QSize region = RegionSize(request);
    // The centre needs only the picture's size, which a JPEG's header gives.
    if (request.Place == TCommandLine::TPlace::Centre && IsJpegName(picturePath)) {
        const QSize picture = JpegPictureSize(picturePath, request.Orientation);
        return RegionOfPicture(picturePath, QRect(CentredPlace(picture, region), region),
                               request.Size, request.Orientation);
    }
    // The place depends on the whole picture, as the window shows it.
    const QImage picture = LoadPictureFile(picturePath, request.Orientation);
    const QPoint origin = request.Place == TCommandLine::TPlace::Centre
                              ? CentredPlace(picture.size(), region)
                              : AttentionPlace(picture, region);
    return TBanner(picture, QRect(origin, region), request.Size);
}
