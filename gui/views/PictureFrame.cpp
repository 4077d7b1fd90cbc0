#include "gui/views/PictureFrame.h"

#include "controls/TrackBox.h"
#include "core/FramePlace.h"
#include "core/OverviewGeometry.h"
#include "gui/views/ScrollBox.h"

QRect PictureFrame(const TScrollBox& view, const TTrackBox& frame)
{
    return FrameInPicture(QPoint(view.HorzPosition(), view.VertPosition()), frame.pos(),
                          QSize(frame.Width(), frame.Height()));
}

void ScrollToShowFrame(TScrollBox& view, const TTrackBox& frame)
{
    const QRect visible(QPoint(view.HorzPosition(), view.VertPosition()), view.Client()->size());
    const QPoint origin = ShowWithLeastScroll(PictureFrame(view, frame), visible);
    // The scroll bars keep the positions within their ranges.
    view.SetHorzPosition(origin.x());
    view.SetVertPosition(origin.y());
}
