#pragma once
#include <QRect>

#include <algorithm>
#include <cstdint>

// The part two rectangles share; an empty rectangle when they share none. Reckoned in 64
// bits: QRect's own intersection takes a rectangle that starts at the smallest int for a
// flipped one (its left edge minus one wraps), and gives the whole of the other.
inline QRect RectOverlap(const QRect& a, const QRect& b)
{
    if (a.isEmpty() || b.isEmpty())
        return {};
    const std::int64_t left = std::max(a.x(), b.x()), top = std::max(a.y(), b.y());
    const std::int64_t right =
        std::min(std::int64_t(a.x()) + a.width(), std::int64_t(b.x()) + b.width());
    const std::int64_t bottom =
        std::min(std::int64_t(a.y()) + a.height(), std::int64_t(b.y()) + b.height());
    if (right <= left || bottom <= top)
        return {};
    return {int(left), int(top), int(right - left), int(bottom - top)};
}
