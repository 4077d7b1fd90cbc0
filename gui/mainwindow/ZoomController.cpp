#include "gui/mainwindow/ZoomController.h"

#include "core/ZoomMapping.h"
#include "core/ZoomSteps.h"
#include "gui/mainwindow/FrameController.h"
#include "gui/support/ErrorDisplay.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"

#include <QEvent>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int ClampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

} // namespace

TZoomController::TZoomController(TScrollBox* view, TImageView* picture, TFrameController& frame,
                                 QObject* parent)
    : QObject(parent), FView(view), FClient(view->Client()), FPicture(picture), FFrame(frame)
{
    // A fit follows the view's size.
    FClient->installEventFilter(this);
}

bool TZoomController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FClient && event->type() == QEvent::Resize && FFitZoom && !FZooming)
        Guarded([this] { SetFitZoom(); });
    return QObject::eventFilter(watched, event);
}

bool TZoomController::WheelZoom(const QWheelEvent& wheel)
{
    if (!wheel.modifiers().testFlag(Qt::ControlModifier))
        return false;
    const int delta = wheel.angleDelta().y() != 0 ? wheel.angleDelta().y() : wheel.angleDelta().x();
    if (delta == 0)
        return true;
    QWidget* client = FView->Client();
    const QPoint pointer = client->mapFromGlobal(wheel.globalPosition()).toPoint();
    const QPoint place = client->rect().contains(pointer) ? pointer : client->rect().center();
    Guarded([&] { StepZoomAt(delta > 0 ? 1 : -1, place); });
    return true;
}

void TZoomController::SetZoom(double zoom)
{
    ZoomAt(zoom, FView->Client()->rect().center());
}

void TZoomController::ZoomAt(double zoom, QPoint viewPoint)
{
    if (!std::isfinite(zoom))
        return; // no zoom at all: the view stays as it is
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const bool wasFit = FFitZoom;
    FFitZoom = false;
    if (zoom == FZoom) {
        if (wasFit)
            emit Changed();
        return;
    }
    ApplyZoom(zoom, viewPoint);
}

void TZoomController::StepZoomBy(int steps)
{
    StepZoomAt(steps, FView->Client()->rect().center());
}

void TZoomController::StepZoomAt(int steps, QPoint viewPoint)
{
    ZoomAt(StepZoom(FZoom, steps), viewPoint);
}

void TZoomController::SetFitZoom()
{
    FFitZoom = true;
    ApplyZoom(FitZoom(FPictureSize, FView->maximumViewportSize()),
              FView->Client()->rect().center());
}

void TZoomController::SetPictureSize(QSize size)
{
    FPictureSize = size;
    if (FFitZoom)
        SetFitZoom();
    else
        ShowPictureAtZoom();
}

void TZoomController::ApplyZoom(double zoom, QPoint viewPoint)
{
    const QPoint scroll(FView->HorzPosition(), FView->VertPosition());
    const qint64 x = AnchoredViewPlace(qint64(scroll.x()) + viewPoint.x(), FZoom, zoom);
    const qint64 y = AnchoredViewPlace(qint64(scroll.y()) + viewPoint.y(), FZoom, zoom);
    // The frame is placed anew once the view has its new size and place.
    FZooming = true;
    FZoom = zoom;
    FPicture->SetScale(zoom);
    ShowPictureAtZoom();
    FView->SetHorzPosition(ClampToInt(x - viewPoint.x()));
    FView->SetVertPosition(ClampToInt(y - viewPoint.y()));
    FFrame.SetZoom(zoom);
    FZooming = false;
    emit Changed();
}

void TZoomController::ShowPictureAtZoom()
{
    if (FPictureSize.isEmpty()) {
        FView->SetVertRange(0);
        FView->SetHorzRange(0);
        return;
    }
    FView->SetVertRange(ZoomedLength(FPictureSize.height(), FZoom));
    FView->SetHorzRange(ZoomedLength(FPictureSize.width(), FZoom));
}

#include "moc_ZoomController.cpp"
