#include "gui/views/FrameOverlay.h"

#include "gui/views/ImageView.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The zones' outline: a warm yellow that stands apart from the frame's line and the guides.
const QColor kZoneColor(255, 196, 0);

// A line that shows on light and dark pictures alike: a dark line with a light one beside it.
void DrawTwoTone(QPainter& painter, QLineF line, bool vertical, Qt::PenStyle style)
{
    const QPointF beside = vertical ? QPointF(1, 0) : QPointF(0, 1);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1, style));
    painter.drawLine(line.translated(beside));
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1, style));
    painter.drawLine(line);
}

} // namespace

TFrameOverlay::TFrameOverlay(TImageView* view) : QWidget(view), FView(view)
{
    setObjectName(QStringLiteral("FrameOverlay1"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(view->size());
    view->installEventFilter(this);
    SetFrame({}, {});
}

bool TFrameOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FView && event->type() == QEvent::Resize)
        resize(FView->size());
    return QWidget::eventFilter(watched, event);
}

void TFrameOverlay::SetFrame(const QRect& frameViewRect, QSize bannerSize)
{
    if (bannerSize != FBannerSize || FZones.empty())
        FZones = SafeZonesFor(bannerSize, FUserZones);
    const bool moved = frameViewRect != FFrameViewRect;
    FFrameViewRect = frameViewRect;
    FBannerSize = bannerSize;
    // The dimming reaches the whole picture; the rest lies within the frame and its edge.
    if (moved)
        update();
}

void TFrameOverlay::SetLineColor(const QColor& color)
{
    FLineColor = color;
    update();
}

void TFrameOverlay::SetUserSafeZones(std::vector<TSafeZone> zones)
{
    FUserZones = std::move(zones);
    FZones = SafeZonesFor(FBannerSize, FUserZones);
    update();
}

void TFrameOverlay::SetGuidesVisible(bool on)
{
    FGuidesVisible = on;
    update();
}

void TFrameOverlay::SetDimPercent(int percent)
{
    FDimPercent = std::clamp(percent, 0, kMaxDimPercent);
    update();
}

void TFrameOverlay::SetSafeZonesVisible(bool on)
{
    FSafeZonesVisible = on;
    update();
}

QColor TFrameOverlay::ContrastingColor(const QColor& line)
{
    return line.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

void TFrameOverlay::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect picture(QPoint(0, 0), FView->ContentSize());
    const QRect frame = FFrameViewRect;
    if (FDimPercent > 0 && !picture.isEmpty()) {
        const QRegion outside =
            QRegion(picture).subtracted(QRegion(frame)).intersected(event->region());
        painter.setClipRegion(outside);
        painter.fillRect(picture, QColor(0, 0, 0, FDimPercent * 255 / 100));
        painter.setClipping(false);
    }
    if (frame.isEmpty())
        return;
    // The frame widget draws its line two pixels in from its sides (the handles stand
    // out from it); this edge lies just outside the line.
    painter.setPen(QPen(ContrastingColor(FLineColor), 1));
    painter.drawRect(QRect(frame.x() + 1, frame.y() + 1, frame.width() - 2, frame.height() - 2));
    if (FGuidesVisible)
        PaintGuides(painter);
    if (FSafeZonesVisible)
        PaintSafeZones(painter);
}

void TFrameOverlay::PaintGuides(QPainter& painter) const
{
    const QRectF frame(FFrameViewRect);
    for (const double part : {1.0 / 3, 0.5, 2.0 / 3}) {
        const Qt::PenStyle style = part == 0.5 ? Qt::DashLine : Qt::SolidLine;
        const double x = std::floor(frame.left() + frame.width() * part) + 0.5;
        const double y = std::floor(frame.top() + frame.height() * part) + 0.5;
        DrawTwoTone(painter, QLineF(x, frame.top() + 1, x, frame.bottom() - 1), true, style);
        DrawTwoTone(painter, QLineF(frame.left() + 1, y, frame.right() - 1, y), false, style);
    }
}

void TFrameOverlay::PaintSafeZones(QPainter& painter) const
{
    const QRectF frame(FFrameViewRect);
    painter.save();
    painter.setClipRect(FFrameViewRect);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPointSizeF(std::max(7.0, font.pointSizeF() * 0.85));
    painter.setFont(font);
    for (const TSafeZone& zone : FZones) {
        const QRectF rect = ZoneRectInFrame(zone, frame).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(Qt::NoBrush);
        for (const auto& [color, width] :
             {std::pair{QColor(0, 0, 0, 150), 3.0}, std::pair{kZoneColor, 1.5}}) {
            painter.setPen(QPen(color, width, Qt::DashLine));
            if (zone.Shape == TZoneShape::Ellipse)
                painter.drawEllipse(rect);
            else
                painter.drawRect(rect);
        }
        // The label inside the zone's top-left corner (for a circle, its box's), on a
        // dark patch so that it reads on any picture.
        const QString label = SafeZoneLabel(zone);
        const QRectF text = painter.fontMetrics().boundingRect(label).adjusted(-3, -1, 3, 1);
        QRectF place(
            QPointF(std::max(rect.left(), frame.left()) + 2, std::max(rect.top(), frame.top()) + 2),
            text.size());
        if (zone.Shape == TZoneShape::Ellipse)
            place.moveCenter(QPointF(rect.center().x(), place.center().y()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 170));
        painter.drawRoundedRect(place, 2, 2);
        painter.setPen(kZoneColor);
        painter.drawText(place, Qt::AlignCenter, label);
    }
    painter.restore();
}
