#pragma once
// The frame's snapping while it is dragged: to the picture's edges, its centre lines and its
// thirds, within a distance fixed on the screen. Pure geometry in picture pixels; whether to
// snap at all (Shift turns it off) is the caller's business.

#include <QRect>
#include <QSize>

#include <optional>

// The frame's edges a drag moves: all four for a move, one or two for a handle.
struct TMovingEdges {
    bool Left = true;
    bool Top = true;
    bool Right = true;
    bool Bottom = true;
};

enum class TSnapGuideKind { Edge, Centre, Third };

// A line of the picture the frame snapped to: x of a vertical line or y of a horizontal
// one, in picture pixels (a centre line of an odd side lies half-way through a pixel).
struct TSnapGuide {
    double Position = 0;
    TSnapGuideKind Kind = TSnapGuideKind::Edge;
    friend bool operator==(const TSnapGuide&, const TSnapGuide&) = default;
};

struct TFrameSnap {
    QRect FramePictureRect;
    std::optional<TSnapGuide> Vertical;   // the line the frame's left, right or centre met
    std::optional<TSnapGuide> Horizontal; // the line its top, bottom or centre met
};

// Screen pixels within which the frame snaps, at every zoom.
inline constexpr double kSnapScreenDistance = 8;

// The frame snapped, each axis by itself, to the nearest line within kSnapScreenDistance /
// zoom picture pixels: the picture's edges (0 and the side), centre line and thirds (the
// side times 1/2, 1/3, 2/3; an edge meets it at the pixel boundary below, as integer
// division gives). A moved frame keeps its size and snaps its left or right edge (top or
// bottom) to any line, or its centre to the centre line or a third (a centre on a line
// that falls between pixels puts the odd pixel on the right, below); a resized frame snaps
// only the edges that move, never past the edge opposite. The nearest line wins; at equal
// distances, edges before the centre line before thirds, and the frame's start edge before
// its end edge before its centre. Nothing in reach: the frame as it was.
TFrameSnap SnapFrame(const QRect& framePictureRect, TMovingEdges moving, QSize pictureSize,
                     double zoom);
