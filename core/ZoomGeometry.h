#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include "core/ZoomSteps.h"

// How a picture shown at a zoom maps to the view that shows it, and back. The view's
// origin is the picture's origin; a zoom is a factor (2 = twice as large).
//
// The rules:
//  - Picture coordinate x lies at view coordinate floor(x * zoom), so picture pixel x
//    covers the view pixels [floor(x * zoom), floor((x + 1) * zoom)). Below 1 some picture
//    pixels cover no view pixel; at or above 1 every one covers at least one.
//  - View coordinate v lies on picture coordinate floor(v / zoom).
//  - The drawn picture pixel at view pixel v (PicturePixelAtView) is the one whose cover
//    holds v. At whole zooms and at or below 1 it is floor(v / zoom); at enlargements
//    such as 1.5 it can be one more (at 1.5, view pixel 1 shows picture pixel 1, whose
//    cover is [1, 3), while floor(1 / 1.5) is 0).
//  - A product or quotient a hair below a whole number counts as that number, so that
//    3 × (1/3) is 1 however the zoom was rounded (the floors are ZoomMapping's).
// Negative coordinates follow the same floors (toward minus infinity). Every function
// takes the zoom through ClampedZoom.

// The zoom limited to [kMinZoom, kMaxZoom]; one that is not a number gives 1.
double ClampedZoom(double zoom);

// floor(x * zoom) and floor(v / zoom), with the allowance above.
int ViewCoordOfPicture(int x, double zoom);
int PictureCoordOfView(int v, double zoom);
// The picture pixel whose cover holds view pixel v.
int PicturePixelAtView(int v, double zoom);

// The size of the view that shows a picture of `picture` at `zoom`: each side
// floor(side * zoom) (the picture's far edge by the rule above), at least 1 for a picture
// with area; an empty picture gives an empty size.
QSize ScaledSize(QSize picture, double zoom);

// Points, unrounded: picture point p is view point p * zoom.
QPointF ViewPointOfPicture(QPointF picturePoint, double zoom);
QPointF PicturePointOfView(QPointF viewPoint, double zoom);
// A view pixel's picture coordinate: floor(v / zoom) each way.
QPoint PicturePointOfView(QPoint viewPoint, double zoom);
// The picture pixel drawn at a view pixel (PicturePixelAtView each way).
QPoint PicturePixelAtView(QPoint viewPixel, double zoom);

// The view pixels a picture rectangle's pixels cover: [floor(left * zoom),
// floor((right + 1) * zoom)) each way. Below 1 it can be empty; an empty rectangle
// gives an empty one.
QRect ViewRectOfPicture(const QRect& pictureRect, double zoom);
// The picture pixels under a view rectangle: the smallest rectangle of whole picture
// pixels holding its area mapped back, [floor(left / zoom), ceil((right + 1) / zoom)).
QRect PictureRectOfView(const QRect& viewRect, double zoom);
