#include "gui/mainwindow/AutoScroll.h"

#include "controls/TrackBox.h"
#include "core/OverviewGeometry.h"
#include "gui/mainwindow/FrameController.h"
#include "gui/views/ScrollBox.h"

#include <QApplication>
#include <QMouseEvent>

TAutoScroller::TAutoScroller(TScrollBox* view, TTrackBox* frameWidget, TFrameController* frame,
                             QObject* parent)
    : QObject(parent), FView(view), FFrameWidget(frameWidget), FFrame(frame)
{
    FTimer.setInterval(TickMs);
    connect(&FTimer, &QTimer::timeout, this, &TAutoScroller::Tick);
    FFrameWidget->installEventFilter(this);
    // After the frame controller has taken the step into the frame.
    connect(FFrameWidget, &TTrackBox::OnTrackChange, this, [this](QObject*, bool resized) {
        if (!resized)
            StopFrameAtPictureEdges();
    });
}

bool TAutoScroller::PastEdge() const
{
    QWidget* client = FView->Client();
    return !AutoScrollStep(client->mapFromGlobal(FGlobal).toPoint(), client->size()).isNull();
}

QPoint TAutoScroller::FramePlace() const
{
    return FFrame->FramePictureRect().topLeft();
}

void TAutoScroller::StopFrameAtPictureEdges()
{
    if (FHeld && PastEdge())
        FFrame->StopAtPictureEdges(FBefore);
}

bool TAutoScroller::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FFrameWidget || FReplaying)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        FHeld = true;
        FButtons = mouse->buttons();
        FGlobal = mouse->globalPosition();
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!FHeld || mouse->buttons() == Qt::NoButton)
            break;
        FButtons = mouse->buttons();
        FGlobal = mouse->globalPosition();
        FBefore = FramePlace();
        if (!PastEdge())
            Stop();
        else if (!FTimer.isActive())
            FTimer.start();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            FHeld = false;
            Stop();
        }
        break;
    case QEvent::Hide:
        FHeld = false;
        Stop();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TAutoScroller::Stop()
{
    FTimer.stop();
}

void TAutoScroller::Tick()
{
    if (!FHeld) {
        Stop();
        return;
    }
    QWidget* client = FView->Client();
    const QPoint step = AutoScrollStep(client->mapFromGlobal(FGlobal).toPoint(), client->size());
    const QPoint before(FView->HorzPosition(), FView->VertPosition());
    FView->SetHorzPosition(before.x() + step.x());
    FView->SetVertPosition(before.y() + step.y());
    if (QPoint(FView->HorzPosition(), FView->VertPosition()) == before)
        return; // at the end of the picture: the frame goes on only with the pointer
    // The content, and the frame with it, moved under the held pointer: one more drag
    // step at the pointer, as the mouse would give.
    QMouseEvent move(QEvent::MouseMove, FFrameWidget->mapFromGlobal(FGlobal), FGlobal, Qt::NoButton,
                     FButtons, QGuiApplication::keyboardModifiers());
    FBefore = FramePlace();
    FReplaying = true;
    QApplication::sendEvent(FFrameWidget, &move);
    FReplaying = false;
}

#include "moc_AutoScroll.cpp"
