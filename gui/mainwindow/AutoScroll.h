#pragma once

#include <QObject>
#include <QPointF>
#include <QTimer>

class TFrameController;
class TScrollBox;
class TTrackBox;

// Scrolls the picture view while the selection frame is dragged with the pointer past
// the view's edge, faster the further past it the pointer is, for as long as the button
// is held there. After each scroll the frame's drag takes one more step at the held
// pointer, so a moved frame stays under the pointer and a dragged edge stays at it. A
// frame moved while the pointer is past the view's edge stops at the picture's edge (the
// pointer runs on), so that auto-scroll never carries it off the picture.
class TAutoScroller : public QObject {
    Q_OBJECT
public:
    static constexpr int TickMs = 25;

    TAutoScroller(TScrollBox* view, TTrackBox* frameWidget, TFrameController* frame,
                  QObject* parent = nullptr);

    bool IsScrolling() const { return FTimer.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tick();
    void Stop();
    bool PastEdge() const;
    QPoint FramePlace() const; // the frame's top-left corner in picture pixels
    void StopFrameAtPictureEdges();

    TScrollBox* FView;
    TTrackBox* FFrameWidget;
    TFrameController* FFrame;
    QTimer FTimer;
    bool FHeld = false;
    bool FReplaying = false;
    QPointF FGlobal;
    QPoint FBefore; // the frame's place before the current move step
    Qt::MouseButtons FButtons;
};
