#include "controls/TrackBox.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace TrackGeometry;

namespace {

enum TrackMode { Idle = 0, Resizing = 1, Moving = 2 };

// What the widget can actually be given for a logical size: nothing below 0, and
// nothing above what Qt allows for a widget.
int ShownSize(int logical)
{
    return std::clamp(logical, 0, QWIDGETSIZE_MAX);
}

} // namespace

TTrackBox::TTrackBox(QWidget* owner) : QWidget(owner)
{
    // No background is painted (no autoFillBackground): the picture stays visible inside.
    setMouseTracking(true); // the zone test and its cursor work without a button held
    setCursor(Qt::ArrowCursor);
    resize(FWidth, FHeight);
}

void TTrackBox::SetTrackColor(const QColor& value)
{
    if (value == FTrackColor)
        return;
    FTrackColor = value;
    update();
    emit TrackColorChanged(value);
}

void TTrackBox::SetTrackLineVisible(bool value)
{
    if (value == FTrackLineVisible)
        return;
    FTrackLineVisible = value;
    update();
}

void TTrackBox::SetTrackSizeEnable(bool value)
{
    FTrackSizeEnable = value;
}

int TTrackBox::Left() const
{
    return x();
}

int TTrackBox::Top() const
{
    return y();
}

// The logical size counts only while the widget still has the size made from it; if
// the widget was resized through QWidget's own API, that size is the truth.
int TTrackBox::Width() const
{
    return width() == ShownSize(FWidth) ? FWidth : width();
}

int TTrackBox::Height() const
{
    return height() == ShownSize(FHeight) ? FHeight : height();
}

void TTrackBox::SetLeft(int value)
{
    move(value, y());
}

void TTrackBox::SetTop(int value)
{
    move(x(), value);
}

void TTrackBox::SetWidth(int value)
{
    FHeight = Height();
    FWidth = value;
    resize(ShownSize(FWidth), height());
}

void TTrackBox::SetHeight(int value)
{
    FWidth = Width();
    FHeight = value;
    resize(width(), ShownSize(FHeight));
}

void TTrackBox::SetSize(int width, int height)
{
    FWidth = width;
    FHeight = height;
    resize(ShownSize(FWidth), ShownSize(FHeight));
}

Bounds TTrackBox::CurrentBounds() const
{
    return {Left(), Top(), Width(), Height()};
}

void TTrackBox::ApplyBounds(const Bounds& bounds)
{
    FWidth = bounds.width;
    FHeight = bounds.height;
    setGeometry(bounds.left, bounds.top, ShownSize(bounds.width), ShownSize(bounds.height));
}

void TTrackBox::MoveBy(int dx, int dy)
{
    ApplyBounds(MoveStep(CurrentBounds(), QPoint(dx, dy), QPoint(0, 0)));
    DoTrackChange(false);
}

// kHandles and the line are laid out in logical pixels and then snapped to whole device
// pixels, so that at a fractional device pixel ratio all eight handles come out the same
// size and the line the same thickness on every side, instead of being smeared or
// rounded differently depending on where they fall. At a ratio of 1 this is exactly the
// logical layout: 5 x 5 handles and a line through (2, 2) to (w - 2, h - 2) inclusive.
void TTrackBox::paintEvent(QPaintEvent*)
{
    // Drawn over whatever lies below; nothing is erased first.
    QPainter painter(this);
    const QTransform toDevice = painter.deviceTransform(); // logical -> device pixels
    const qreal ratio = toDevice.m11() > 0 ? toDevice.m11() : 1.0;
    const auto deviceX = [&](int x) { return qRound(toDevice.m31() + x * ratio); };
    const auto deviceY = [&](int y) { return qRound(toDevice.m32() + y * ratio); };
    const int handle = std::max(1, qRound(kHandleSize * ratio));
    const int line = std::max(1, qRound(ratio));
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());

    // A handle on the far side is snapped by its far edge, so that it ends where the
    // frame ends and is not cut off by the frame's own device-pixel edge.
    const auto handleStart = [&](Place place, int logical, const auto& toDevice) {
        return place == Place::End ? toDevice(logical + kHandleSize) - handle : toDevice(logical);
    };
    const int w = width();
    const int h = height();
    for (int zone = 0; zone < kZoneCount; ++zone) {
        const QRect square = HandleSquare(zone, w, h);
        painter.fillRect(QRect(handleStart(kHandles[zone].x, square.x(), deviceX),
                               handleStart(kHandles[zone].y, square.y(), deviceY), handle, handle),
                         FTrackColor);
    }
    if (FTrackLineVisible) {
        // The line lies on logical pixels 2 and w - 2 (h - 2); the far sides are again
        // snapped by their far edge. On frames narrower or lower than 4 pixels the sides
        // cross over, and the line then covers the pixels between them.
        const int nearX = deviceX(2);
        const int farX = deviceX(w - 1) - line;
        const int nearY = deviceY(2);
        const int farY = deviceY(h - 1) - line;
        const int left = std::min(nearX, farX);
        const int right = std::max(nearX, farX); // first column of the right side
        const int top = std::min(nearY, farY);
        const int bottom = std::max(nearY, farY);
        const int across = right + line - left;
        const int down = bottom + line - top;
        painter.fillRect(QRect(left, top, across, line), FTrackColor);
        painter.fillRect(QRect(left, bottom, across, line), FTrackColor);
        painter.fillRect(QRect(left, top, line, down), FTrackColor);
        painter.fillRect(QRect(right, top, line, down), FTrackColor);
    }
}

// The zone test runs on every move, also during a drag, so a resize drag follows
// whichever handle the pointer crosses. Off a handle the last zone is kept.
void TTrackBox::UpdateZone(QPoint point)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (FTrackSizeEnable) {
        const int zone = ZoneAt(Width(), Height(), point);
        if (zone != kNoZone)
            FZone = zone;
        shape = ZoneCursor(zone);
    }
    if (cursor().shape() != shape)
        setCursor(shape);
}

void TTrackBox::mousePressEvent(QMouseEvent* event)
{
    // Any button; a second press during a drag starts over from the new point.
    const QPoint point = event->position().toPoint();
    FDownX = point.x();
    FDownY = point.y();
    FTrackMode = ZoneAt(Width(), Height(), point) != kNoZone ? Resizing : Moving;
    event->accept();
}

void TTrackBox::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // Positions are in the widget's coordinates of this moment: after a step has moved
    // the widget, the next event is already relative to the new place.
    const QPoint point = event->position().toPoint();
    UpdateZone(point);

    if (FTrackMode == Moving) {
        // Fires on every move event of the drag, also one that did not move the pointer.
        ApplyBounds(MoveStep(CurrentBounds(), point, QPoint(FDownX, FDownY)));
        DoTrackChange(false);
        return;
    }
    if (!FTrackSizeEnable || FTrackMode != Resizing)
        return;
    if (const auto resized = ResizeStep(FZone, CurrentBounds(), point)) {
        ApplyBounds(*resized);
        DoTrackChange(true);
    }
}

void TTrackBox::mouseReleaseEvent(QMouseEvent* event)
{
    FTrackMode = Idle;
    FZone = kNoZone;
    event->accept();
}

void TTrackBox::DoTrackChange(bool SZf)
{
    emit OnTrackChange(this, SZf);
}

#include "moc_TrackBox.cpp"
