#include "core/ZoomMapping.h"

#include "core/FramePlace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Products like 3 * (1 / 3.0) come out a hair below the whole number they stand for; a
// margin far below a pixel but above the rounding error keeps them on it.
qint64 FloorOf(double value)
{
    return static_cast<qint64>(std::floor(value + 1e-9 + std::abs(value) * 1e-12));
}

int ToInt(qint64 value)
{
    return ClampCoordinate(value);
}

// The view place of a rectangle's far edge: the near edge's plus the mapped side, so that
// a side of 0 or less keeps its sign.
qint64 FarEdge(qint64 near, int length, double zoom)
{
    return PictureToView(near + length, zoom);
}

qint64 NearestPictureEdge(qint64 viewNow, qint64 viewBefore, qint64 pictureBefore, double zoom)
{
    if (viewNow == viewBefore)
        return pictureBefore;
    const double wanted =
        static_cast<double>(pictureBefore) + static_cast<double>(viewNow - viewBefore) / zoom;
    return PictureEdgeAt(viewNow, wanted, zoom);
}

} // namespace

qint64 PictureToView(qint64 picture, double zoom)
{
    return zoom == 1.0 ? picture : FloorOf(static_cast<double>(picture) * zoom);
}

qint64 ViewToPicture(qint64 view, double zoom)
{
    return zoom == 1.0 ? view : FloorOf(static_cast<double>(view) / zoom);
}

int ZoomedLength(int length, double zoom)
{
    return std::max<qint64>(
        1, std::min<qint64>(PictureToView(length, zoom), std::numeric_limits<int>::max()));
}

QRect PictureRectToView(const QRect& picture, double zoom)
{
    const qint64 left = PictureToView(picture.x(), zoom);
    const qint64 top = PictureToView(picture.y(), zoom);
    return QRect(ToInt(left), ToInt(top), ToInt(FarEdge(picture.x(), picture.width(), zoom) - left),
                 ToInt(FarEdge(picture.y(), picture.height(), zoom) - top));
}

qint64 FirstPictureEdgeFrom(qint64 view, double zoom)
{
    qint64 edge = ViewToPicture(view, zoom);
    while (PictureToView(edge, zoom) < view)
        ++edge;
    while (PictureToView(edge - 1, zoom) >= view)
        --edge;
    return edge;
}

qint64 PictureEdgeAt(qint64 view, double wanted, double zoom)
{
    const qint64 first = FirstPictureEdgeFrom(view, zoom);
    if (PictureToView(first, zoom) != view)
        return ViewToPicture(view, zoom);
    const qint64 last = FirstPictureEdgeFrom(view + 1, zoom) - 1;
    const double nearest = std::round(std::clamp(wanted, double(first), double(last)));
    return static_cast<qint64>(nearest);
}

QRect PictureRectFromView(const QRect& before, const QRect& beforeView, const QRect& view,
                          double zoom)
{
    if (view == beforeView)
        return before;
    const auto axis = [zoom](int pictureNear, int pictureLength, int viewNearBefore,
                             int viewLengthBefore, int viewNear, int viewLength) {
        const qint64 near = NearestPictureEdge(viewNear, viewNearBefore, pictureNear, zoom);
        if (viewLength == viewLengthBefore)
            return std::pair<qint64, qint64>(near, pictureLength); // moved: the size stays
        const qint64 far = NearestPictureEdge(qint64(viewNear) + viewLength,
                                              qint64(viewNearBefore) + viewLengthBefore,
                                              qint64(pictureNear) + pictureLength, zoom);
        return std::pair<qint64, qint64>(near, far - near);
    };
    const auto [left, width] = axis(before.x(), before.width(), beforeView.x(), beforeView.width(),
                                    view.x(), view.width());
    const auto [top, height] = axis(before.y(), before.height(), beforeView.y(),
                                    beforeView.height(), view.y(), view.height());
    return QRect(ToInt(left), ToInt(top), ToInt(width), ToInt(height));
}

qint64 AnchoredViewPlace(qint64 view, double from, double to)
{
    const qint64 pixel = ViewToPicture(view, from);
    const double within = (static_cast<double>(view) + 0.5) / from - static_cast<double>(pixel);
    const qint64 first = PictureToView(pixel, to);
    const qint64 last = std::max(first, PictureToView(pixel + 1, to) - 1);
    const qint64 wanted = FloorOf(static_cast<double>(first) +
                                  std::clamp(within, 0.0, 1.0) * double(last + 1 - first));
    return std::clamp(wanted, first, last);
}
