#pragma once

#include <QPoint>
#include <QRect>
#include <Qt>

#include <array>
#include <optional>

// Window-free geometry of the selection frame: where its handles are, which handle a
// point hits, and how a drag step changes the frame's bounds. All coordinates of a
// point are relative to the frame's top-left corner; sizes may be 0 or negative.
namespace TrackGeometry {

constexpr int kHandleSize = 5; // a drawn handle is kHandleSize x kHandleSize pixels
constexpr int kZoneCount = 8;
constexpr int kNoZone = 8; // the pointer is on no handle

// Where a handle sits along one side of the frame. Dragging a handle at the start
// moves that edge; at the end it moves the far edge; in the middle that axis is left alone.
enum class Place { Start, Middle, End };

struct Handle {
    Place x;
    Place y;
    Qt::CursorShape cursor;
};

// The one table of handles; zone n is kHandles[n], clockwise from the top-left corner.
// Hit-testing, cursors, drawing and resizing all derive from it.
inline constexpr std::array<Handle, kZoneCount> kHandles{{
    {Place::Start, Place::Start, Qt::SizeFDiagCursor}, // 0 top-left
    {Place::Middle, Place::Start, Qt::SizeVerCursor},  // 1 top-middle
    {Place::End, Place::Start, Qt::SizeBDiagCursor},   // 2 top-right
    {Place::End, Place::Middle, Qt::SizeHorCursor},    // 3 right-middle
    {Place::End, Place::End, Qt::SizeFDiagCursor},     // 4 bottom-right
    {Place::Middle, Place::End, Qt::SizeVerCursor},    // 5 bottom-middle
    {Place::Start, Place::End, Qt::SizeBDiagCursor},   // 6 bottom-left
    {Place::Start, Place::Middle, Qt::SizeHorCursor},  // 7 left-middle
}};

// The frame's bounds in its parent's coordinates, kept as plain integers so that
// widths and heights of 0 or less survive unchanged.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Bounds&) const = default;
};

// First pixel of a handle along a side `extent` pixels long: 0, (extent - 5) / 2
// (truncated toward zero, so it goes negative on tiny frames) or extent - 5.
long long HandleStart(Place place, int extent);

// The 5 x 5 square drawn for a handle on a width x height frame.
QRect HandleSquare(int zone, int width, int height);

// The handle whose hit zone holds `point`, or kNoZone. A hit zone reaches one pixel
// further right and down than the drawn square (both ends inclusive), and where zones
// overlap (frames 16 pixels wide or high, or less) the highest-numbered zone wins.
int ZoneAt(int width, int height, QPoint point);

// The cursor shown over a zone; the arrow for kNoZone.
Qt::CursorShape ZoneCursor(int zone);

// A move step: the frame follows the pointer so that the pressed point stays under it.
// Nothing is clamped; only the int range bounds the result.
Bounds MoveStep(const Bounds& bounds, QPoint pointer, QPoint pressPoint);

// A resize step of handle `zone` to `pointer`: the dragged edges go to the pointer and the
// opposite edges stay. Returns nothing (the step is not applied) when a size it sets would
// come out below 1, when a result would not fit in an int, or for kNoZone.
std::optional<Bounds> ResizeStep(int zone, const Bounds& bounds, QPoint pointer);

} // namespace TrackGeometry
