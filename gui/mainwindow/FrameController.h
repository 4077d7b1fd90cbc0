#pragma once

#include "core/FrameModel.h"

#include <QObject>
#include <QRect>

class TScrollBox;
class TSpinEdit;
class TTrackBox;

// Keeps the selection frame: the one frame model (picture pixels), the frame widget that
// shows it on the picture view through the view's zoom mapping, and the two size boxes
// that show the banner size. The widget and the boxes are set from the model; a drag step
// of the widget and an edit of a box are turned back into the model here, and nowhere else.
class TFrameController : public QObject {
    Q_OBJECT
public:
    TFrameController(TScrollBox* view, TTrackBox* frameWidget, TSpinEdit* widthBox,
                     TSpinEdit* heightBox, QObject* parent = nullptr);

    const TFrameModel& Model() const { return FModel; }
    QRect FramePictureRect() const { return FModel.FramePictureRect(); }
    QSize BannerSize() const { return FModel.BannerSize(); }
    bool Scaled() const { return FModel.Scaled(); }
    // The frame on the view's content (the whole zoomed picture), as its widget shows it.
    QRect FrameViewRect() const { return FFrameViewRect; }
    // Whether the window is setting the boxes itself (not an edit of the user's).
    bool Syncing() const { return FSyncing; }

    void SetFramePictureRect(const QRect& rect);
    void MoveFrameBy(QPoint step);
    // Both boxes and the frame, with one change of the frame.
    void SetBannerSize(QSize size);
    void SetScaled(bool on);
    void SetState(const TFrameState& state);
    void SetPictureSize(QSize size);
    // The view's zoom: the widget is placed anew at it.
    void SetZoom(double zoom);
    double Zoom() const { return FZoom; }

    // Scrolls the view the least that brings the frame into sight.
    void KeepFrameInSight();
    // Scrolls the view so that the frame is centred in it; a frame that scrolling cannot
    // bring into sight (off the picture) comes to the view's middle instead.
    void ShowFrameCentred();
    // Puts the frame at the first picture pixel wholly in sight at the view's top-left corner.
    void PlaceAtVisibleTopLeft();
    // After a move step while the view auto-scrolls: the frame stops at the picture's
    // edges, never pulled back from `before` (its top-left corner before the step).
    void StopAtPictureEdges(QPoint before);

    // A drag step of the frame widget (its OnTrackChange; `resize` for a handle), turned
    // into the model. While the mouse drags it, the frame snaps to the picture's edges,
    // centre lines and thirds within a few screen pixels, unless Shift is held; the scaled
    // frame keeps the banner's aspect after snapping.
    void TakeFrameFromWidget(bool resize = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The frame, the banner size or the scaled mode changed.
    void Changed();
    // The user edited a size box (after the frame took the size).
    void BannerSizeTyped();

private:
    void TakeBannerSizeFromBoxes();
    void ShowFrame();
    void ShowBannerSize();
    QRect WidgetViewRect() const;

    TScrollBox* FView;
    TTrackBox* FFrameWidget;
    TSpinEdit* FWidthBox;
    TSpinEdit* FHeightBox;
    TFrameModel FModel;
    double FZoom = 1.0;
    // Where the widget was last placed, on the view's content.
    QRect FFrameViewRect;
    bool FSyncing = false;
    // A mouse button is down on the frame widget, and whether Shift was held at its
    // last press or move.
    bool FMouseDragging = false;
    bool FSnapOff = false;
};
