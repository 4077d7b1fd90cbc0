#pragma once

#include <QRect>
#include <QtGlobal>

// How the picture view maps picture pixels to view pixels at a zoom (1 shows the picture
// pixel for pixel). Picture pixel x covers the view pixels [floor(x * zoom),
// floor((x + 1) * zoom)); view pixel v shows picture pixel floor(v / zoom). Edges map as
// the pixels that start at them, so a picture rectangle's view rectangle runs from its
// left edge's view place to its right edge's.

qint64 PictureToView(qint64 picture, double zoom);
qint64 ViewToPicture(qint64 view, double zoom);

// The view's content size along one side: floor(length * zoom), but at least 1.
int ZoomedLength(int length, double zoom);

// The view rectangle of a picture rectangle (edges mapped; a side of 0 or less keeps its
// sign through the mapping, so such a frame stays as set).
QRect PictureRectToView(const QRect& picture, double zoom);

// The picture edge whose view place is `view` that lies nearest to `wanted`; where no
// picture edge falls on that view place (zoomed in, inside a picture pixel), the edge of
// the pixel the view place shows.
qint64 PictureEdgeAt(qint64 view, double wanted, double zoom);

// The first picture edge at or after view place `view`: the first pixel wholly in sight
// from there.
qint64 FirstPictureEdgeFrom(qint64 view, double zoom);

// Where a rectangle `before`, shown at `beforeView`, lies in the picture once its view
// rectangle became `view` by a drag step: a moved rectangle keeps its picture size and
// goes as far as the view step takes it (to the nearest place the view can show); a
// moved edge goes where its view step takes it and the edges that stayed, stay.
QRect PictureRectFromView(const QRect& before, const QRect& beforeView, const QRect& view,
                          double zoom);

// The view place that shows, at zoom `to`, the picture pixel that view place `view` shows at
// zoom `from`: proportionally placed within that pixel's view pixels when it covers several.
qint64 AnchoredViewPlace(qint64 view, double from, double to);
