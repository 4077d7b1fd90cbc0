#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

// Where a picture lies when it is scaled to fit an area with its aspect ratio kept, and
// how points and rectangles map between the picture and that area. The scaled size is
// the one QSize::scaled(area, Qt::KeepAspectRatio) gives, at least one pixel each way,
// centred in the area, so that an image scaled by Qt to ImageRect().size() lines up
// pixel for pixel.
class TOverviewMapping {
public:
    TOverviewMapping() = default; // no picture: every mapping gives nothing
    TOverviewMapping(QSize picture, QSize area);

    bool IsEmpty() const { return FImage.isEmpty(); }
    QSize Picture() const { return FPicture; }
    QRect ImageRect() const { return FImage; }

    QPointF ToOverview(QPointF picturePoint) const;
    QPointF ToPicture(QPointF overviewPoint) const;
    // The overview pixels a picture rectangle touches; a rectangle with area keeps at
    // least one pixel each way, so a small frame on a huge picture still shows.
    QRect ToOverview(const QRect& pictureRect) const;

private:
    QSize FPicture;
    QRect FImage;
    double FScaleX = 0;
    double FScaleY = 0;
};

// Scroll positions are the picture point at the view's top-left corner.

// The view origin that puts `point` in the middle of a view of `view`.
QPoint CentredOn(QPointF point, QSize view);

// The view origin that shows `target`: centred when it is smaller than the view on an
// axis, else with its top or left edge at the view's edge.
QPoint ShowCentred(const QRect& target, QSize view);

// The least change of `view` that shows `target`: unchanged on an axis where the target
// is already in sight; a target larger than the view gets its top or left edge shown.
QPoint ShowWithLeastScroll(const QRect& target, const QRect& view);

// How far to scroll at one tick of auto-scrolling for a pointer at `pointer` over a
// view of `view` (both in the view's coordinates): nothing while the pointer is inside,
// and past an edge a step towards that edge that grows with the distance.
QPoint AutoScrollStep(QPoint pointer, QSize view);

// Where a move step taken while the view auto-scrolls leaves a frame of `frame` pixels,
// in picture coordinates: at `moved`, stopped at the picture's edges, but never pulled
// back from where it was before the step (`before`): a frame already partly off the
// picture may stay there, it only goes no further off.
QPoint StopAtPictureEdges(QPoint before, QPoint moved, QSize frame, QSize picture);
