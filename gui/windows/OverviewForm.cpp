#include "gui/windows/OverviewForm.h"

#include "controls/TrackBox.h"
#include "core/FramePlace.h"
#include "core/ZoomMapping.h"
#include "gui/support/Texts.h"
#include "gui/support/WindowPlacement.h"
#include "gui/views/ScrollBox.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The visible part is outlined in black with white inside it, which shows on any
// picture; the frame gets a line of its own colour, as thick.
constexpr int kOutlineWidth = 2;
// How far outside its rectangle a press still takes the frame.
constexpr int kFrameGrip = 3;
const QColor kBackdrop(64, 64, 64);

QRegion Outline(const QRect& r)
{
    if (r.isEmpty())
        return {};
    return QRegion(r).subtracted(
        QRegion(r.adjusted(kOutlineWidth, kOutlineWidth, -kOutlineWidth, -kOutlineWidth)));
}

void DrawOutline(QPainter& painter, const QRect& r, int width, const QColor& color)
{
    if (r.isEmpty())
        return;
    const int w = std::min(width, std::min(r.width(), r.height()));
    painter.fillRect(QRect(r.left(), r.top(), r.width(), w), color);
    painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), color);
    painter.fillRect(QRect(r.left(), r.top(), w, r.height()), color);
    painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), color);
}

} // namespace

TOverviewView::TOverviewView(TScrollBox* view, TTrackBox* frame, QWidget* parent)
    : QWidget(parent), FView(view), FFrame(frame), FFrameColor(frame->TrackColor())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setMinimumSize(32, 32);
    const auto refresh = [this] { Refresh(); };
    connect(FView->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
    connect(FView->verticalScrollBar(), &QScrollBar::valueChanged, this, refresh);
    connect(FFrame, &TTrackBox::TrackColorChanged, this, refresh);
    // The frame's moves and resizes, from any source, and the view's size.
    FFrame->installEventFilter(this);
    FView->Client()->installEventFilter(this);
}

void TOverviewView::SetPicture(const QImage& picture)
{
    FPicture = picture;
    FMapping = TOverviewMapping(FPicture.size(), size());
    FVisibleOverviewRect = FFrameOverviewRect = QRect();
    update();
    Refresh();
}

bool TOverviewView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)
        Refresh();
    return QWidget::eventFilter(watched, event);
}

void TOverviewView::SetLink(TLink link)
{
    FLink = std::move(link);
    Refresh();
}

double TOverviewView::ViewZoom() const
{
    return FLink.Zoom ? FLink.Zoom() : 1.0;
}

QRect TOverviewView::VisiblePictureRect() const
{
    const double zoom = ViewZoom();
    const QSize size = FView->Client()->size();
    const qint64 left = ViewToPicture(FView->HorzPosition(), zoom);
    const qint64 top = ViewToPicture(FView->VertPosition(), zoom);
    const qint64 right = ViewToPicture(qint64(FView->HorzPosition()) + size.width() - 1, zoom) + 1;
    const qint64 bottom =
        ViewToPicture(qint64(FView->VertPosition()) + size.height() - 1, zoom) + 1;
    const QRect shown(QPoint(ClampCoordinate(left), ClampCoordinate(top)),
                      QSize(ClampCoordinate(right - left), ClampCoordinate(bottom - top)));
    return shown & QRect(QPoint(0, 0), FPicture.size());
}

QRect TOverviewView::FramePictureRect() const
{
    return FLink.FramePictureRect ? FLink.FramePictureRect() : QRect();
}

void TOverviewView::Refresh()
{
    const QRect visible = FMapping.ToOverview(VisiblePictureRect());
    const QRect frame = FMapping.ToOverview(FramePictureRect()) & rect();
    const QColor color = FFrame->TrackColor();
    QRegion dirty;
    if (visible != FVisibleOverviewRect)
        dirty += Outline(FVisibleOverviewRect) + Outline(visible);
    if (frame != FFrameOverviewRect || color != FFrameColor)
        dirty += Outline(FFrameOverviewRect) + Outline(frame);
    FVisibleOverviewRect = visible;
    FFrameOverviewRect = frame;
    FFrameColor = color;
    if (!dirty.isEmpty())
        update(dirty);
}

void TOverviewView::EnsureScaled()
{
    const QSize size = FMapping.ImageRect().size();
    const qreal ratio = devicePixelRatioF();
    if (FPicture.isNull() || size.isEmpty()) {
        FScaled = QImage();
        return;
    }
    if (FPicture.cacheKey() == FScaledKey && size == FScaledSize && ratio == FScaledRatio &&
        !FScaled.isNull())
        return;
    // Made at the screen's own pixel density, so a high-density screen gets a sharp image.
    FScaled = FPicture.scaled((QSizeF(size) * ratio).toSize(), Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation);
    FScaled.setDevicePixelRatio(ratio);
    FScaledKey = FPicture.cacheKey();
    FScaledSize = size;
    FScaledRatio = ratio;
    ++FScaleCount;
}

void TOverviewView::paintEvent(QPaintEvent* event)
{
    EnsureScaled();
    QPainter painter(this);
    const QRect image = FMapping.ImageRect();
    const qreal ratio = FScaled.devicePixelRatio();
    for (const QRect& r : event->region()) {
        for (const QRect& outside : QRegion(r).subtracted(image))
            painter.fillRect(outside, kBackdrop);
        const QRect inside = r & image;
        if (!inside.isEmpty() && !FScaled.isNull()) {
            const QRectF source(QPointF(inside.topLeft() - image.topLeft()) * ratio,
                                QSizeF(inside.size()) * ratio);
            // Transparent parts of the picture show white, as in the main view.
            if (FScaled.hasAlphaChannel())
                painter.fillRect(inside, Qt::white);
            painter.drawImage(QRectF(inside), FScaled, source);
        }
    }
    painter.setClipRegion(event->region());
    DrawOutline(painter, FVisibleOverviewRect, 1, Qt::black);
    DrawOutline(painter, FVisibleOverviewRect.adjusted(1, 1, -1, -1), 1, Qt::white);
    DrawOutline(painter, FFrameOverviewRect, kOutlineWidth, FFrameColor);
}

void TOverviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FMapping = TOverviewMapping(FPicture.size(), size());
    FVisibleOverviewRect = FFrameOverviewRect = QRect();
    update();
    Refresh();
}

bool TOverviewView::OnFrame(QPointF p) const
{
    return FFrameOverviewRect.adjusted(-kFrameGrip, -kFrameGrip, kFrameGrip, kFrameGrip)
        .contains(p.toPoint());
}

void TOverviewView::ScrollMainViewTo(QPoint origin)
{
    // The scroll bars keep the positions within their ranges.
    FView->SetHorzPosition(origin.x());
    FView->SetVertPosition(origin.y());
}

void TOverviewView::CentreMainViewOn(QPointF overviewPoint)
{
    ScrollMainViewTo(
        CentredOn(FMapping.ToPicture(overviewPoint) * ViewZoom(), FView->Client()->size()));
}

void TOverviewView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || FMapping.IsEmpty())
        return;
    const QPointF point = event->position();
    if (OnFrame(point)) {
        FDrag = TDrag::MovingFrame;
        FPressPicture = FMapping.ToPicture(point);
        FMovedBy = QPoint(0, 0);
        return;
    }
    FDrag = TDrag::Scrolling;
    CentreMainViewOn(point);
}

void TOverviewView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPointF point = event->position();
    switch (FDrag) {
    case TDrag::None:
        setCursor(OnFrame(point) ? Qt::SizeAllCursor : Qt::PointingHandCursor);
        break;
    case TDrag::Scrolling:
        CentreMainViewOn(point);
        break;
    case TDrag::MovingFrame: {
        // Whole picture pixels from the press, so that a drag back to the pressed point
        // puts the frame back where it was.
        const QPointF moved = FMapping.ToPicture(point) - FPressPicture;
        const QPoint wanted(int(std::lround(moved.x())), int(std::lround(moved.y())));
        const QPoint step = wanted - FMovedBy;
        FMovedBy = wanted;
        if (FLink.MoveFrameBy)
            FLink.MoveFrameBy(step);
        Refresh();
        break;
    }
    }
}

void TOverviewView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        FDrag = TDrag::None;
}

TOverviewForm::TOverviewForm(TScrollBox* view, TTrackBox* frame, QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FormOverview"));
    setWindowTitle(kOverviewCaption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    View = new TOverviewView(view, frame, this);
    View->setObjectName(QStringLiteral("OverviewView"));
    layout->addWidget(View);
}

void TOverviewForm::SetPicture(const QImage& picture)
{
    View->SetPicture(picture);
}

void TOverviewForm::EnsurePlaced()
{
    if (FPlaced)
        return;
    FPlaced = true;
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // About a quarter of the screen, in the picture's proportions.
    const QRect area = screen->availableGeometry();
    QSize shape = View->Mapping().Picture();
    if (shape.isEmpty())
        shape = QSize(3, 2);
    const QSize client =
        shape.scaled(area.size() / 2, Qt::KeepAspectRatio).expandedTo(QSize(64, 64));
    resize(client);
    // Beside the main window, not over its tool bar and view.
    if (parentWidget())
        PlaceWindowBeside(this, parentWidget());
    else
        move(area.topLeft());
}

void TOverviewForm::showEvent(QShowEvent* event)
{
    EnsurePlaced();
    QWidget::showEvent(event);
    View->Refresh();
}

#include "moc_OverviewForm.cpp"
