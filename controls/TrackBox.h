#pragma once

#include "controls/TrackGeometry.h"

#include <QColor>
#include <QWidget>

// The selection frame: a transparent child widget that draws eight square handles and
// an optional one-pixel line (both snapped to whole device pixels on high-density
// screens), and is moved or resized by dragging it with the mouse.
// Geometry set from code never notifies; every applied drag step emits OnTrackChange
// exactly once (SZf true for a resize step, false for a move step).
class TTrackBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor TrackColor READ TrackColor WRITE SetTrackColor)
    Q_PROPERTY(bool TrackLineVisible READ TrackLineVisible WRITE SetTrackLineVisible)
    Q_PROPERTY(bool TrackSizeEnable READ TrackSizeEnable WRITE SetTrackSizeEnable)

public:
    explicit TTrackBox(QWidget* owner = nullptr);

    QColor TrackColor() const { return FTrackColor; }
    void SetTrackColor(const QColor& value);
    bool TrackLineVisible() const { return FTrackLineVisible; }
    void SetTrackLineVisible(bool value);
    bool TrackSizeEnable() const { return FTrackSizeEnable; }
    void SetTrackSizeEnable(bool value);

    // Bounds in the parent's coordinates; each can be set on its own, with any value.
    // A width or height of 0 or less is kept as set and read back unchanged, while the
    // widget itself gets a size of 0 on that side (it is then invisible and takes no
    // mouse input until a positive size is set again).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    // Both sides at once: one resize, where SetWidth and SetHeight make two.
    void SetSize(int width, int height);

    // A keyboard move: the frame moves by (dx, dy) through the same step as a mouse
    // drag, and notifies OnTrackChange (SZf false) once, as a drag step does.
    void MoveBy(int dx, int dy);

signals:
    void OnTrackChange(QObject* Sender, bool SZf);
    void TrackColorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DoTrackChange(bool SZf);
    TrackGeometry::Bounds CurrentBounds() const;
    void ApplyBounds(const TrackGeometry::Bounds& bounds);
    void UpdateZone(QPoint point);

    QColor FTrackColor = Qt::black;
    bool FTrackLineVisible = true;
    bool FTrackSizeEnable = true;
    int FZone = 8;
    int FTrackMode = 0;
    int FDownX = 0;
    int FDownY = 0;
    int FWidth = 105; // logical size, may be 0 or less
    int FHeight = 105;
};
