// The main window's overview window, the find-frame command and auto-scrolling.
#include "gui/mainwindow/Form1.h"

#include "controls/TrackBox.h"
#include "gui/mainwindow/AutoScroll.h"
#include "gui/mainwindow/EditRecorder.h"
#include "gui/mainwindow/FrameController.h"
#include "gui/mainwindow/ZoomController.h"
#include "gui/views/ScrollBox.h"
#include "gui/windows/OverviewForm.h"

void TForm1::ConnectOverview()
{
    FOverview = new TOverviewForm(ScrollBox1, TrackBox1, this);
    FOverview->View->SetLink({[this] { return FZoom->Zoom(); },
                              [this] { return FFrame->FramePictureRect(); },
                              [this](QPoint step) {
                                  FFrame->MoveFrameBy(step);
                                  KeepFrameInSight();
                              }});
    new TAutoScroller(ScrollBox1, TrackBox1, FFrame, this);
}

void TForm1::tbOverviewClick()
{
    FOverview->EnsurePlaced();
    FOverview->show();
    FOverview->raise();
}

void TForm1::tbFindFrameClick()
{
    const auto undoStep = FRecorder->FrameScope();
    FFrame->ShowFrameCentred();
}
