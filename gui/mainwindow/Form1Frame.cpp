// The selection frame in picture pixels: where it lies, the banner size it cuts, and
// whether it is a region resampled to that size.
#include "gui/mainwindow/Form1.h"

#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "core/FramePlace.h"
#include "core/ScaledRegion.h"
#include "core/ZoomMapping.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/PictureFrame.h"
#include "gui/views/ScrollBox.h"
#include "gui/views/StatusLine.h"
#include "gui/windows/OverviewForm.h"
#include "kwlib/KWIniFile.h"

#include <QAction>
#include <algorithm>

namespace {

const char* const kScaledFrameKey = "ScaledFrame";

// A frame with pixels shows at least one view pixel each way, however far out the zoom.
int ShownSide(int viewSide, int pictureSide)
{
    return pictureSide > 0 ? std::max(1, viewSide) : viewSide;
}

} // namespace

bool TForm1::FrameFollowsView() const
{
    return FZoom == 1.0 && !FScaledFrame;
}

QRect TForm1::ShownFrame() const
{
    return QRect(ClampCoordinate(qint64(ScrollBox1->HorzPosition()) + TrackBox1->Left()),
                 ClampCoordinate(qint64(ScrollBox1->VertPosition()) + TrackBox1->Top()),
                 TrackBox1->Width(), TrackBox1->Height());
}

QRect TForm1::FrameFromView() const
{
    const QRect shown = ShownFrame();
    if (FrameFollowsView())
        return shown;
    const QRect dragged = PictureRectFromView(FFrame, FShownFrame, shown, FZoom);
    if (FScaledFrame && dragged.size() != FFrame.size())
        return AspectRegion(FFrame, dragged, BannerSize(), FSourceBitmap.size());
    return dragged;
}

void TForm1::TakeFrameFromView()
{
    if (FrameFollowsView() || FPlacingFrame)
        return;
    const QRect frame = FrameFromView();
    if (frame != FFrame || ShownFrame() != FShownFrame)
        PlaceFrame(frame);
}

void TForm1::PlaceFrame(const QRect& picture)
{
    FFrame = picture;
    const QRect view = PictureRectToView(picture, FZoom);
    FShownFrame = QRect(view.topLeft(), QSize(ShownSide(view.width(), picture.width()),
                                              ShownSide(view.height(), picture.height())));
    const bool wasPlacing = FPlacingFrame;
    FPlacingFrame = true;
    TrackBox1->move(ClampCoordinate(qint64(FShownFrame.x()) - ScrollBox1->HorzPosition()),
                    ClampCoordinate(qint64(FShownFrame.y()) - ScrollBox1->VertPosition()));
    TrackBox1->SetSize(FShownFrame.width(), FShownFrame.height());
    FPlacingFrame = wasPlacing;
    UpdateStatusFrame();
    if (FOverview)
        FOverview->View->Refresh();
}

QRect TForm1::FrameRect() const
{
    return FrameFollowsView() ? PictureFrame(*ScrollBox1, *TrackBox1) : FrameFromView();
}

void TForm1::SetFrameRect(const QRect& rect)
{
    if (FrameFollowsView()) {
        TrackBox1->SetLeft(rect.x() - ScrollBox1->HorzPosition());
        TrackBox1->SetTop(rect.y() - ScrollBox1->VertPosition());
        return;
    }
    PlaceFrame(FScaledFrame ? rect : QRect(rect.topLeft(), BannerSize()));
}

void TForm1::MoveFrameBy(QPoint step)
{
    if (FrameFollowsView()) {
        // The frame's own move step: its notification updates the size boxes as a drag does.
        TrackBox1->MoveBy(step.x(), step.y());
        return;
    }
    PlaceFrame(FrameFromView().translated(step));
}

QSize TForm1::BannerSize() const
{
    return QSize(SpinEdit1->Value(), SpinEdit2->Value());
}

void TForm1::FitFrameToBanner()
{
    QRect frame = FrameFromView();
    frame.setSize(FScaledFrame ? RegionForWidth(frame.width(), BannerSize(), FSourceBitmap.size())
                               : BannerSize());
    PlaceFrame(frame);
}

void TForm1::SetScaledFrame(bool on)
{
    const TUndoScope undoStep = FrameUndoScope();
    if (tbScaledFrame)
        tbScaledFrame->defaultAction()->setChecked(on);
    if (on == FScaledFrame)
        return;
    // Written at a change only, so that a settings file gets the line once it matters.
    if (FIniFile)
        FIniFile->WriteString(kScaledFrameKey, on ? "True" : "False");
    // Either way the frame starts again at the banner size, where it is.
    QRect frame = FrameFromView();
    frame.setSize(BannerSize());
    FScaledFrame = on;
    PlaceFrame(frame);
}

void TForm1::RestoreScaledFrameSetting()
{
    SetScaledFrame(FIniFile->ReadString(kScaledFrameKey) == "True");
}

double TForm1::Zoom() const
{
    return FZoom;
}
