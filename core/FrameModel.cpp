#include "core/FrameModel.h"

#include "core/FramePlace.h"
#include "core/ScaledRegion.h"

void TFrameModel::SetFramePictureRect(const QRect& rect)
{
    FFramePictureRect = FScaled ? rect : QRect(rect.topLeft(), FBannerSize);
}

void TFrameModel::MoveBy(QPoint step)
{
    const QRect& frame = FFramePictureRect;
    FFramePictureRect.moveTopLeft(QPoint(ClampCoordinate(qint64(frame.x()) + step.x()),
                                         ClampCoordinate(qint64(frame.y()) + step.y())));
}

void TFrameModel::SetBannerSize(QSize size)
{
    FBannerSize = size;
    FFramePictureRect.setSize(
        FScaled ? RegionForWidth(FFramePictureRect.width(), size, FPictureSize) : size);
}

void TFrameModel::SetScaled(bool on)
{
    FScaled = on;
    FFramePictureRect.setSize(FBannerSize);
}

void TFrameModel::TakeDragged(const QRect& dragged)
{
    if (dragged.size() == FFramePictureRect.size()) {
        FFramePictureRect = dragged;
        return;
    }
    if (FScaled) {
        FFramePictureRect = AspectRegion(FFramePictureRect, dragged, FBannerSize, FPictureSize);
        return;
    }
    FFramePictureRect = dragged;
    FBannerSize = dragged.size();
}

void TFrameModel::SetState(const TFrameState& state)
{
    FScaled = state.Scaled;
    FBannerSize = state.BannerSize;
    FFramePictureRect = state.Scaled ? state.Frame : QRect(state.Frame.topLeft(), state.BannerSize);
}
