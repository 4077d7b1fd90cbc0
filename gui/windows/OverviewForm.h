#pragma once

#include "core/OverviewGeometry.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

class QRegion;
class TScrollBox;
class TTrackBox;

// The whole picture scaled to fit, with the part the main view shows and the selection
// frame drawn over it as rectangles. Pressing or dragging scrolls the main view so that
// the point is in its middle; dragging the frame's rectangle moves the selection frame
// by move steps (notified as a mouse move of the frame is) and keeps it in the main view.
//
// The scaled picture is made once per picture and size (lazily, at the first paint that
// needs it); a change of the view or the frame repaints only the rectangles' old and new
// outlines.
class TOverviewView : public QWidget {
    Q_OBJECT
public:
    TOverviewView(TScrollBox* view, TTrackBox* frame, QWidget* parent = nullptr);

    // How the main window zooms its view and keeps its frame in picture pixels; without a
    // link the view shows the picture 1:1 and no frame.
    struct TLink {
        std::function<double()> Zoom;
        std::function<QRect()> FramePictureRect;
        // By picture pixels, keeping the frame in the main view's sight.
        std::function<void(QPoint)> MoveFrameBy;
    };
    void SetLink(TLink link);

    void SetPicture(const QImage& picture);
    const TOverviewMapping& Mapping() const { return FMapping; }
    // The rectangles as last drawn, in this widget's coordinates (empty when not drawn).
    QRect VisibleOverviewRect() const { return FVisibleOverviewRect; }
    QRect FrameOverviewRect() const { return FFrameOverviewRect; }
    // How many times the scaled picture was made; it is remade only for a new picture
    // or a new size.
    int ScaleCount() const { return FScaleCount; }

    // Reads the main view and the frame again and repaints what moved.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class TDrag { None, Scrolling, MovingFrame };

    void EnsureScaled();
    void ScrollMainViewTo(QPoint origin);
    void CentreMainViewOn(QPointF overviewPoint);
    bool OnFrame(QPointF overviewPoint) const;
    QRect VisiblePictureRect() const;
    QRect FramePictureRect() const;
    double ViewZoom() const;

    TScrollBox* FView;
    TTrackBox* FFrame;
    TLink FLink;
    QImage FPicture;
    QImage FScaled;
    qint64 FScaledKey = 0;
    QSize FScaledSize;
    qreal FScaledRatio = 0;
    int FScaleCount = 0;
    TOverviewMapping FMapping;
    QRect FVisibleOverviewRect;
    QRect FFrameOverviewRect;
    QColor FFrameColor;
    TDrag FDrag = TDrag::None;
    QPointF FPressPicture; // the picture point pressed on the frame's rectangle
    QPoint FMovedBy;       // how far this drag has moved the frame so far
};

// The overview window: a tool window over the main window holding the overview.
class TOverviewForm : public QWidget {
    Q_OBJECT
public:
    TOverviewForm(TScrollBox* view, TTrackBox* frame, QWidget* parent = nullptr);

    TOverviewView* View = nullptr;

    // Bounds given from elsewhere (the settings file) are kept; without them the window
    // takes its first bounds from the screen and the picture when it is first needed.
    void SetPlaced(bool placed) { FPlaced = placed; }
    bool Placed() const { return FPlaced; }
    void EnsurePlaced();
    void SetPicture(const QImage& picture);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FPlaced = false;
};
