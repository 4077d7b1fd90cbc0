#include "core/ZoomGeometry.h"

#include "core/ZoomMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Results beyond int's range (from far-off coordinates) stop at its ends.
int ToInt(double value)
{
    return int(std::clamp(value, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

} // namespace

double ClampedZoom(double zoom)
{
    if (std::isnan(zoom))
        return 1.0;
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

// The floors are the window's own (ZoomMapping), so that the frame's edges and the drawn
// pixels snap alike.
int ViewCoordOfPicture(int x, double zoom)
{
    return ToInt(double(PictureToView(x, ClampedZoom(zoom))));
}

int PictureCoordOfView(int v, double zoom)
{
    return ToInt(double(ViewToPicture(v, ClampedZoom(zoom))));
}

int PicturePixelAtView(int v, double zoom)
{
    zoom = ClampedZoom(zoom);
    if (zoom <= 1.0)
        return PictureCoordOfView(v, zoom);
    // The last picture pixel starting at or before v; its cover reaches past v, since
    // every cover is at least one view pixel wide here. The estimate is off by at most
    // one; the bounded steps keep far-off coordinates, where int saturates, finite.
    int x = ToInt(double(ViewToPicture(qint64(v) + 1, zoom)));
    for (int step = 0;
         step < 2 && x > std::numeric_limits<int>::min() && ViewCoordOfPicture(x, zoom) > v; ++step)
        --x;
    for (int step = 0;
         step < 2 && x < std::numeric_limits<int>::max() && ViewCoordOfPicture(x + 1, zoom) <= v;
         ++step)
        ++x;
    return x;
}

QSize ScaledSize(QSize picture, double zoom)
{
    if (picture.isEmpty())
        return QSize(0, 0);
    return QSize(std::max(1, ViewCoordOfPicture(picture.width(), zoom)),
                 std::max(1, ViewCoordOfPicture(picture.height(), zoom)));
}

QPointF ViewPointOfPicture(QPointF picturePoint, double zoom)
{
    return picturePoint * ClampedZoom(zoom);
}

QPointF PicturePointOfView(QPointF viewPoint, double zoom)
{
    return viewPoint / ClampedZoom(zoom);
}

QPoint PicturePointOfView(QPoint viewPoint, double zoom)
{
    return QPoint(PictureCoordOfView(viewPoint.x(), zoom), PictureCoordOfView(viewPoint.y(), zoom));
}

QPoint PicturePixelAtView(QPoint viewPixel, double zoom)
{
    return QPoint(PicturePixelAtView(viewPixel.x(), zoom), PicturePixelAtView(viewPixel.y(), zoom));
}

QRect ViewRectOfPicture(const QRect& pictureRect, double zoom)
{
    if (pictureRect.isEmpty())
        return QRect();
    const QPoint start(ViewCoordOfPicture(pictureRect.left(), zoom),
                       ViewCoordOfPicture(pictureRect.top(), zoom));
    const QPoint end(ViewCoordOfPicture(pictureRect.right() + 1, zoom),
                     ViewCoordOfPicture(pictureRect.bottom() + 1, zoom));
    return QRect(start, QSize(end.x() - start.x(), end.y() - start.y()));
}

QRect PictureRectOfView(const QRect& viewRect, double zoom)
{
    if (viewRect.isEmpty())
        return QRect();
    const QPoint start(PictureCoordOfView(viewRect.left(), zoom),
                       PictureCoordOfView(viewRect.top(), zoom));
    // The ceiling of a quotient as the floor of its negation.
    zoom = ClampedZoom(zoom);
    const QPoint end(ToInt(-double(ViewToPicture(-(qint64(viewRect.right()) + 1), zoom))),
                     ToInt(-double(ViewToPicture(-(qint64(viewRect.bottom()) + 1), zoom))));
    return QRect(start, QSize(end.x() - start.x(), end.y() - start.y()));
}
