#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

class QWheelEvent;
class QWidget;
class TFrameController;
class TImageView;
class TScrollBox;

// The picture view's zoom: the ladder (ZoomSteps) and fit, about a place of the view, with
// the view's content size and scroll place, the picture view's scale and the frame's
// widget following. A zoom keeps the frame's picture rectangle; it is kept within the
// ladder's range (1/16 to 8). About a place on the view's visible area, the picture pixel
// there stays there.
class TZoomController : public QObject {
    Q_OBJECT
public:
    TZoomController(TScrollBox* view, TImageView* picture, TFrameController& frame,
                    QObject* parent = nullptr);

    // 1 shows the picture pixel for pixel.
    double Zoom() const { return FZoom; }
    // Fit: the largest zoom up to 1 that shows the whole picture, kept as the view or the
    // picture changes until another zoom is chosen.
    bool FitZoomOn() const { return FFitZoom; }

    void SetZoom(double zoom);
    void ZoomAt(double zoom, QPoint viewPoint);
    // Steps the ladder about the view's centre, or about a place of the view.
    void StepZoomBy(int steps);
    void StepZoomAt(int steps, QPoint viewPoint);
    void SetFitZoom();
    // A new picture: the view takes its size at the zoom (a fit is made anew).
    void SetPictureSize(QSize size);
    // Ctrl with the wheel, anywhere in the window: a step about the pointer on the view,
    // from elsewhere about the view's centre. False for any other wheel.
    bool WheelZoom(const QWheelEvent& wheel);

signals:
    // The zoom or fit changed.
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyZoom(double zoom, QPoint viewPoint);
    void ShowPictureAtZoom();

    TScrollBox* FView;
    // The view's client, kept apart: its events may still come while the view is being
    // destroyed, when the view can no longer be asked for it.
    QWidget* FClient;
    TImageView* FPicture;
    TFrameController& FFrame;
    QSize FPictureSize;
    double FZoom = 1.0;
    bool FFitZoom = false;
    bool FZooming = false;
};
