#pragma once

#include "core/BannerStore.h"

#include <QImage>
#include <QSize>

// All banners stacked top to bottom, each at the left edge, with a gap of
// kStackGap pixels between two banners and none after the last.
inline constexpr int kStackGap = 20;

// The stacked picture's size: the widest banner by the sum of the heights and gaps.
// An empty store gives 0 x 0. Throws EBannerError when the height exceeds the int range.
QSize StackedSize(const TBannerStore& banners);

// Builds the stacked picture (QImage::Format_RGB32, StackedSize(banners)) over the
// previous one: only the banners' rectangles are painted; the gaps and the area right
// of narrower banners keep the pixels `previous` held there, and are white where the
// picture has grown beyond it. An empty store gives a null image.
// Throws EBannerError when the picture cannot be allocated.
QImage BuildStackedView(const QImage& previous, const TBannerStore& banners);
