#include "controls/TrackGeometry.h"

#include "controls/Saturated.h"

#include <limits>

namespace TrackGeometry {

namespace {

bool FitsInt(long long v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

bool InHitRange(Place place, int extent, int coordinate)
{
    const long long start = HandleStart(place, extent);
    return coordinate >= start && coordinate <= start + kHandleSize;
}

// One axis of a resize step; false when the step must not be applied.
bool ResizeAxis(Place place, int& start, int& extent, int pointer)
{
    switch (place) {
    case Place::Middle:
        return true;
    case Place::Start: {
        const long long newStart = static_cast<long long>(start) + pointer;
        const long long newExtent = static_cast<long long>(extent) - pointer;
        if (newExtent < 1 || !FitsInt(newStart) || !FitsInt(newExtent))
            return false;
        start = static_cast<int>(newStart);
        extent = static_cast<int>(newExtent);
        return true;
    }
    case Place::End:
        if (pointer < 1)
            return false;
        extent = pointer;
        return true;
    }
    return false;
}

} // namespace

long long HandleStart(Place place, int extent)
{
    const long long e = extent;
    switch (place) {
    case Place::Start:
        return 0;
    case Place::Middle:
        return (e - kHandleSize) / 2; // C++ division truncates toward zero
    case Place::End:
        return e - kHandleSize;
    }
    return 0;
}

QRect HandleSquare(int zone, int width, int height)
{
    if (zone < 0 || zone >= kZoneCount)
        return {};
    const Handle& h = kHandles[zone];
    return QRect(SaturatedInt(HandleStart(h.x, width)), SaturatedInt(HandleStart(h.y, height)),
                 kHandleSize, kHandleSize);
}

int ZoneAt(int width, int height, QPoint point)
{
    for (int zone = kZoneCount - 1; zone >= 0; --zone) {
        const Handle& h = kHandles[zone];
        if (InHitRange(h.x, width, point.x()) && InHitRange(h.y, height, point.y()))
            return zone;
    }
    return kNoZone;
}

Qt::CursorShape ZoneCursor(int zone)
{
    if (zone < 0 || zone >= kZoneCount)
        return Qt::ArrowCursor;
    return kHandles[zone].cursor;
}

Bounds MoveStep(const Bounds& bounds, QPoint pointer, QPoint pressPoint)
{
    Bounds moved = bounds;
    moved.top = SaturatedInt(static_cast<long long>(bounds.top) + pointer.y() - pressPoint.y());
    moved.left = SaturatedInt(static_cast<long long>(bounds.left) + pointer.x() - pressPoint.x());
    return moved;
}

std::optional<Bounds> ResizeStep(int zone, const Bounds& bounds, QPoint pointer)
{
    if (zone < 0 || zone >= kZoneCount)
        return std::nullopt;
    const Handle& h = kHandles[zone];
    Bounds resized = bounds;
    if (!ResizeAxis(h.x, resized.left, resized.width, pointer.x()) ||
        !ResizeAxis(h.y, resized.top, resized.height, pointer.y()))
        return std::nullopt;
    return resized;
}

} // namespace TrackGeometry
