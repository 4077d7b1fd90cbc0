// The main window's overview window, the find-frame command and auto-scrolling.
#include "gui/mainwindow/Form1.h"

#include "controls/TrackBox.h"
#include "core/OverviewGeometry.h"
#include "gui/mainwindow/AutoScroll.h"
#include "gui/views/PictureFrame.h"
#include "gui/views/ScrollBox.h"
#include "gui/windows/OverviewForm.h"

void TForm1::ConnectOverview()
{
    FOverview = new TOverviewForm(ScrollBox1, TrackBox1, this);
    FOverview->View->SetLink({[this] { return Zoom(); }, [this] { return FrameRect(); },
                              [this](QPoint step) { MoveFrameBy(step); }});
    new TAutoScroller(ScrollBox1, TrackBox1, this);
}

void TForm1::tbOverviewClick()
{
    FOverview->EnsurePlaced();
    FOverview->show();
    FOverview->raise();
}

void TForm1::tbFindFrameClick()
{
    const TUndoScope undoStep = FrameUndoScope();
    QWidget* client = ScrollBox1->Client();
    QRect frame = PictureFrame(*ScrollBox1, *TrackBox1);
    frame.setSize(frame.size().expandedTo(QSize(1, 1)));
    const QPoint origin = ShowCentred(frame, client->size());
    ScrollBox1->SetHorzPosition(origin.x());
    ScrollBox1->SetVertPosition(origin.y());
    // A frame left off the picture lies beyond the scroll range; it is brought to the
    // view then, placed as scrolling would have shown it.
    const QRect shownFrame(TrackBox1->Left(), TrackBox1->Top(), frame.width(), frame.height());
    if (!shownFrame.intersects(client->rect())) {
        const QPoint place = ShowCentred(QRect(QPoint(0, 0), frame.size()), client->size());
        TrackBox1->SetLeft(-place.x());
        TrackBox1->SetTop(-place.y());
    }
}
