#pragma once

#include <QObject>
#include <QPointF>
#include <QTimer>

class TScrollBox;
class TTrackBox;

// Scrolls the picture view while the selection frame is dragged with the pointer past
// the view's edge, faster the further past it the pointer is, for as long as the button
// is held there. After each scroll the frame's drag takes one more step at the held
// pointer, so a moved frame stays under the pointer and a dragged edge stays at it; the
// frame keeps its own rules (nothing is clamped to the picture).
class TAutoScroller : public QObject {
    Q_OBJECT
public:
    static constexpr int TickMs = 25;

    TAutoScroller(TScrollBox* view, TTrackBox* frame, QObject* parent = nullptr);

    bool IsScrolling() const { return FTimer.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tick();
    void Stop();

    TScrollBox* FView;
    TTrackBox* FFrame;
    QTimer FTimer;
    bool FHeld = false;
    bool FReplaying = false;
    QPointF FGlobal;
    Qt::MouseButtons FButtons;
};
