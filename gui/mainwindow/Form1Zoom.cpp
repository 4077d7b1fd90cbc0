// The main window's zoom: the ladder and fit, the zoom box on the tool bar, the keys and
// Ctrl with the wheel, and the zoom remembered in the settings file.
#include "gui/mainwindow/Form1.h"

#include "core/ZoomMapping.h"
#include "core/ZoomSteps.h"
#include "gui/support/Commands.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "gui/views/StatusLine.h"
#include "kwlib/KWIniFile.h"

#include <QComboBox>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const char* const kZoomKey = "Zoom";
constexpr double kFitItem = 0.0; // the zoom box's item data for fit

int ClampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

} // namespace

void TForm1::CreateZoomControls()
{
    QToolBar* bar = ToolBar1;
    ZoomBox1 = new QComboBox(bar);
    ZoomBox1->setObjectName(QStringLiteral("ZoomBox1"));
    ZoomBox1->setToolTip(tr("表示倍率"));
    // The arrow keys stay with the frame.
    ZoomBox1->setFocusPolicy(Qt::NoFocus);
    ZoomBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ZoomBox1->addItem(tr("画面に合わせる"), kFitItem);
    for (const double step : kZoomSteps)
        ZoomBox1->addItem(PercentText(step), step);
    ZoomBox1->setCurrentIndex(ZoomBox1->findData(1.0));
    bar->addWidget(ZoomBox1);
    tbScaledFrame =
        AddToolButton(bar, "tbScaledFrame", 0, 33, AddCommand(this, tr("縮小して切り取る"), [this] {
                          SetScaledFrame(tbScaledFrame->defaultAction()->isChecked());
                      }));
    tbScaledFrame->defaultAction()->setCheckable(true);
}

void TForm1::ConnectZoom()
{
    connect(ZoomBox1, &QComboBox::activated, this, GuardedSlot([this](int index) {
                const double zoom = ZoomBox1->itemData(index).toDouble();
                if (zoom == kFitItem)
                    SetFitZoom();
                else
                    SetZoom(zoom);
            }));
    AddCommand(
        this, {}, [this] { StepZoomBy(1); },
        {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal, Qt::CTRL | Qt::SHIFT | Qt::Key_Plus});
    AddCommand(this, {}, [this] { StepZoomBy(-1); }, {Qt::CTRL | Qt::Key_Minus});
    AddCommand(this, {}, [this] { SetFitZoom(); }, {Qt::CTRL | Qt::Key_0});
    AddCommand(this, {}, [this] { SetZoom(1.0); }, {Qt::CTRL | Qt::Key_1});
    ShowZoom();
}

bool TForm1::FilterZoomEvents(QObject* watched, QEvent* event)
{
    // A fit follows the view's size.
    if (watched == ScrollBox1->Client() && event->type() == QEvent::Resize) {
        if (FFitZoom && !FZooming)
            Guarded([this] { SetFitZoom(); });
        return false;
    }
    if (event->type() != QEvent::Wheel || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (!wheel->modifiers().testFlag(Qt::ControlModifier))
        return false;
    const int delta =
        wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
    if (delta == 0)
        return true;
    // About the pointer on the view; from elsewhere in the window, about the view's centre.
    QWidget* client = ScrollBox1->Client();
    const QPoint pointer = client->mapFromGlobal(wheel->globalPosition()).toPoint();
    const QPoint place = client->rect().contains(pointer) ? pointer : client->rect().center();
    Guarded([&] { StepZoomAt(delta > 0 ? 1 : -1, place); });
    return true;
}

void TForm1::SetZoom(double zoom)
{
    ZoomAt(zoom, ScrollBox1->Client()->rect().center());
}

void TForm1::ZoomAt(double zoom, QPoint viewPoint)
{
    if (!std::isfinite(zoom))
        return; // no zoom at all: the view stays as it is
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const bool wasFit = FFitZoom;
    FFitZoom = false;
    if (zoom == FZoom) {
        if (wasFit)
            StoreZoomSetting();
        ShowZoom();
        return;
    }
    ApplyZoom(zoom, viewPoint);
}

void TForm1::StepZoomBy(int steps)
{
    StepZoomAt(steps, ScrollBox1->Client()->rect().center());
}

void TForm1::StepZoomAt(int steps, QPoint viewPoint)
{
    ZoomAt(StepZoom(FZoom, steps), viewPoint);
}

void TForm1::SetFitZoom()
{
    FFitZoom = true;
    ApplyZoom(FitZoom(FSourceBitmap.size(), ScrollBox1->maximumViewportSize()),
              ScrollBox1->Client()->rect().center());
}

void TForm1::ApplyZoom(double zoom, QPoint viewPoint)
{
    const QRect frame = FrameFromView();
    const QPoint scroll(ScrollBox1->HorzPosition(), ScrollBox1->VertPosition());
    const qint64 x = AnchoredViewPlace(qint64(scroll.x()) + viewPoint.x(), FZoom, zoom);
    const qint64 y = AnchoredViewPlace(qint64(scroll.y()) + viewPoint.y(), FZoom, zoom);
    // The frame is placed anew once the view has its new size and place.
    FZooming = true;
    const bool wasPlacing = FPlacingFrame;
    FPlacingFrame = true;
    FZoom = zoom;
    Image1->SetScale(zoom);
    ShowPictureAtZoom();
    ScrollBox1->SetHorzPosition(ClampToInt(x - viewPoint.x()));
    ScrollBox1->SetVertPosition(ClampToInt(y - viewPoint.y()));
    FPlacingFrame = wasPlacing;
    PlaceFrame(frame);
    FZooming = false;
    ShowZoom();
    StoreZoomSetting();
}

void TForm1::ShowPictureAtZoom()
{
    if (FSourceBitmap.isNull()) {
        ScrollBox1->SetVertRange(0);
        ScrollBox1->SetHorzRange(0);
        return;
    }
    ScrollBox1->SetVertRange(ZoomedLength(FSourceBitmap.height(), FZoom));
    ScrollBox1->SetHorzRange(ZoomedLength(FSourceBitmap.width(), FZoom));
}

void TForm1::ShowZoom()
{
    int index = 0;
    if (!FFitZoom) {
        index = -1;
        for (int i = 1; i < ZoomBox1->count(); ++i)
            if (std::abs(ZoomBox1->itemData(i).toDouble() - FZoom) < 1e-9)
                index = i;
    }
    ZoomBox1->setCurrentIndex(index);
    StatusLine1->SetZoom(FZoom);
}

void TForm1::StoreZoomSetting()
{
    if (FIniFile)
        FIniFile->WriteString(kZoomKey, FormatRememberedZoom({FFitZoom, FZoom}));
}

void TForm1::RestoreZoomSettings()
{
    const auto zoom = ParseRememberedZoom(FIniFile->ReadString(kZoomKey));
    if (zoom && zoom->Fit)
        SetFitZoom();
    else if (zoom)
        SetZoom(zoom->Zoom);
    RestoreScaledFrameSetting();
}
