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

// The region at `rect` of a picture, at its own size; from a JPEG only the part under it
// is decoded (white outside the picture, as the whole picture's cut would be).
TBanner RegionOfPicture(const QString& picturePath, QRect rect, TOrientationRule orientation)
{
    return IsJpegName(picturePath) ? TBanner(DecodeJpegRegion(picturePath, rect, orientation),
                                             QRect(QPoint(0, 0), rect.size()))
                                   : CutBanner(LoadPictureFile(picturePath, orientation), rect.x(),
                                               rect.y(), rect.width(), rect.height());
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
    if (request.Place == TCommandLine::TPlace::Given) {
        const TBanner region =
            RegionOfPicture(picturePath, GivenCutRegion(request), request.Orientation);
        return TBanner(region.Source(), region.Rect(), request.Size);
    }
    const QSize region = RegionSize(request);
    if (request.Place == TCommandLine::TPlace::Attention && IsJpegName(picturePath)) {
        // Chosen on a reduced decode, as the window chooses it; then only the region is cut.
        const QPoint origin = AttentionPlaceOfFile(picturePath, request.Orientation, region);
        const TBanner cut =
            RegionOfPicture(picturePath, QRect(origin, region), request.Orientation);
        return TBanner(cut.Source(), cut.Rect(), request.Size);
    }
    // The place depends on the whole picture, as the window shows it.
    const QImage picture = LoadPictureFile(picturePath, request.Orientation);
    const QPoint origin = request.Place == TCommandLine::TPlace::Centre
                              ? CentredPlace(picture.size(), region)
                              : AttentionPlace(picture, region);
    return TBanner(picture, QRect(origin, region), request.Size);
}
