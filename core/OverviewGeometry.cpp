#include "core/OverviewGeometry.h"

#include "core/FramePlace.h"

#include <algorithm>
#include <cmath>
#include <utility>

TOverviewMapping::TOverviewMapping(QSize picture, QSize area) : FPicture(picture)
{
    if (picture.isEmpty() || area.isEmpty())
        return;
    // A side that would scale to nothing (a picture of 1 x 5000) keeps one pixel.
    const QSize scaled = picture.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    FImage = QRect(
        QPoint((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2), scaled);
    // One scale per axis, so that both picture edges land on the image's edges.
    FScaleX = double(scaled.width()) / picture.width();
    FScaleY = double(scaled.height()) / picture.height();
}

QPointF TOverviewMapping::ToOverview(QPointF p) const
{
    if (IsEmpty())
        return {};
    return {FImage.x() + p.x() * FScaleX, FImage.y() + p.y() * FScaleY};
}

QPointF TOverviewMapping::ToPicture(QPointF p) const
{
    if (IsEmpty())
        return {};
    return {(p.x() - FImage.x()) / FScaleX, (p.y() - FImage.y()) / FScaleY};
}

namespace {

// Integer division rounding down and up, for the exact pixel edges of a rectangle.
long long FloorDiv(long long a, long long b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

long long CeilDiv(long long a, long long b)
{
    return -FloorDiv(-a, b);
}

// The overview pixels [first, last] that the picture pixels [start, start + extent) touch.
std::pair<int, int> MapSpan(int start, int extent, int picture, int image, int offset)
{
    const long long first = FloorDiv(static_cast<long long>(start) * image, picture);
    const long long end = CeilDiv((static_cast<long long>(start) + extent) * image, picture);
    return {ClampCoordinate(offset + first),
            ClampCoordinate(offset + std::max(first + 1, end) - 1)};
}

} // namespace

QRect TOverviewMapping::ToOverview(const QRect& r) const
{
    if (IsEmpty() || r.isEmpty())
        return {};
    // Exact in integers: the scale is the image's size over the picture's, and the
    // products fit in 64 bits for any int rectangle.
    const auto [left, right] =
        MapSpan(r.x(), r.width(), FPicture.width(), FImage.width(), FImage.x());
    const auto [top, bottom] =
        MapSpan(r.y(), r.height(), FPicture.height(), FImage.height(), FImage.y());
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QPoint CentredOn(QPointF point, QSize view)
{
    return QPoint(int(std::lround(point.x() - view.width() / 2.0)),
                  int(std::lround(point.y() - view.height() / 2.0)));
}

namespace {

int CentreAxis(int start, int extent, int view)
{
    if (extent < view)
        return start - (view - extent) / 2;
    return start;
}

int FollowAxis(int start, int extent, int viewStart, int view)
{
    if (extent >= view)
        return start;
    if (start < viewStart)
        return start;
    if (start + extent > viewStart + view)
        return start + extent - view;
    return viewStart;
}

int StopAtEdges(int before, int moved, int extent, int picture)
{
    const long long low = std::min(0, before);
    const long long high =
        std::max({0LL, static_cast<long long>(picture) - std::max(extent, 0), 0LL + before});
    return int(std::clamp<long long>(moved, low, high));
}

int EdgeStep(int distance)
{
    // A slow crawl right at the edge, quickening with the distance, and a ceiling so
    // that one tick never jumps a whole view.
    constexpr int MaxStep = 120;
    return std::min(MaxStep, 2 + distance / 2);
}

int AutoAxis(int pointer, int view)
{
    if (pointer < 0)
        return -EdgeStep(-pointer);
    if (pointer >= view)
        return EdgeStep(pointer - view + 1);
    return 0;
}

} // namespace

QPoint ShowCentred(const QRect& target, QSize view)
{
    return QPoint(CentreAxis(target.x(), target.width(), view.width()),
                  CentreAxis(target.y(), target.height(), view.height()));
}

QPoint ShowWithLeastScroll(const QRect& target, const QRect& view)
{
    return QPoint(FollowAxis(target.x(), target.width(), view.x(), view.width()),
                  FollowAxis(target.y(), target.height(), view.y(), view.height()));
}

QPoint AutoScrollStep(QPoint pointer, QSize view)
{
    return QPoint(AutoAxis(pointer.x(), view.width()), AutoAxis(pointer.y(), view.height()));
}

QPoint StopAtPictureEdges(QPoint before, QPoint moved, QSize frame, QSize picture)
{
    return QPoint(StopAtEdges(before.x(), moved.x(), frame.width(), picture.width()),
                  StopAtEdges(before.y(), moved.y(), frame.height(), picture.height()));
}
