#pragma once

#include <QRect>
#include <QSize>

// The region a scaled frame takes: any size with the banner's aspect, cut as banners of
// the banner size resampled from it. It reaches from the banner size reduced
// kMaxEnlargement times (at least one pixel each way) up to the largest region with the
// banner's aspect that the picture holds (at least the banner size).
inline constexpr int kMaxEnlargement = 8;

// Whether a banner size has an aspect a region can keep.
bool HasAspect(QSize banner);

// The region of `width` (within the limits) with the banner's aspect: the height is
// rounded to the nearest pixel, and is at least one.
QSize RegionForWidth(int width, QSize banner, QSize picture);

// A handle drag of a scaled frame from `before` to `dragged` (both in picture pixels),
// with the banner's aspect kept: a drag that moved a left or right edge sets the width, else
// the height does; the edges opposite the dragged ones stay, and the other side grows from
// the top or left edge unless the top edge was the one dragged.
QRect AspectRegion(const QRect& before, const QRect& dragged, QSize banner, QSize picture);
