// The selection frame in picture pixels: where it lies, the banner size it cuts, and
// whether it is a region resampled to that size.
#include "gui/mainwindow/Form1.h"

#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "gui/views/PictureFrame.h"
#include "gui/views/ScrollBox.h"

QRect TForm1::FrameRect() const
{
    return PictureFrame(*ScrollBox1, *TrackBox1);
}

void TForm1::SetFrameRect(const QRect& rect)
{
    TrackBox1->SetLeft(rect.x() - ScrollBox1->HorzPosition());
    TrackBox1->SetTop(rect.y() - ScrollBox1->VertPosition());
    if (FScaledFrame)
        TrackBox1->SetSize(rect.width(), rect.height());
}

QSize TForm1::BannerSize() const
{
    return QSize(SpinEdit1->Value(), SpinEdit2->Value());
}

void TForm1::SetScaledFrame(bool on)
{
    const TUndoScope undoStep = FrameUndoScope();
    FScaledFrame = on;
}

double TForm1::Zoom() const
{
    return 1.0;
}
