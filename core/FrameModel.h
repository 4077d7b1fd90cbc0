#pragma once

#include "core/EditHistory.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// The selection frame, in picture pixels, with no display: where it lies, the banner size
// each cut gives, and whether the frame is a region of any size resampled to that size
// (the scaled frame). With the scaled frame off, the frame is always the banner size; on,
// it keeps the banner's aspect within the limits of ScaledRegion. Every command that
// reads or moves the frame asks this; the frame widget only shows it.
class TFrameModel {
public:
    // The region a cut takes.
    QRect FramePictureRect() const { return FFramePictureRect; }
    QSize BannerSize() const { return FBannerSize; }
    bool Scaled() const { return FScaled; }
    QSize PictureSize() const { return FPictureSize; }
    TFrameState State() const { return {FFramePictureRect, FBannerSize, FScaled}; }

    // The picture the frame lies on (a scaled region grows at most to its size).
    void SetPictureSize(QSize size) { FPictureSize = size; }
    // Places the frame at `rect`; its size is taken too when the frame is scaled (else the
    // frame keeps the banner size).
    void SetFramePictureRect(const QRect& rect);
    // Moves the frame by whole picture pixels (coordinates kept within ClampCoordinate's range).
    void MoveBy(QPoint step);
    // The banner size: the frame takes it, or with the scaled frame the region keeps its
    // width and takes the new aspect.
    void SetBannerSize(QSize size);
    // Either way the frame starts again at the banner size, where it is.
    void SetScaled(bool on);
    // The frame dragged to `dragged` (picture pixels) by its widget: a move keeps the size;
    // a resize sets the banner size, or with the scaled frame keeps the banner's aspect.
    void TakeDragged(const QRect& dragged);
    // All three at once, as undo and redo put them back.
    void SetState(const TFrameState& state);

private:
    QRect FFramePictureRect{0, 0, 600, 200};
    QSize FBannerSize{600, 200};
    bool FScaled = false;
    QSize FPictureSize;
};
