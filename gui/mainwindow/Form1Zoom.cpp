// The main window's zoom commands: the zoom box on the tool bar, the keys, and the zoom
// remembered in the settings file; the zoom itself is TZoomController's.
#include "gui/mainwindow/Form1.h"

#include "core/ZoomSteps.h"
#include "gui/mainwindow/ZoomController.h"
#include "gui/support/Commands.h"
#include "gui/support/ErrorDisplay.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "gui/views/StatusLine.h"
#include "kwlib/KWIniFile.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>

namespace {

const char* const kZoomKey = "Zoom";
constexpr double kFitItem = 0.0; // the zoom box's item data for fit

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
                    FZoom->SetFitZoom();
                else
                    FZoom->SetZoom(zoom);
            }));
    ZoomInCommand = AddCommand(
        this, tr("拡大"), [this] { FZoom->StepZoomBy(1); },
        {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal, Qt::CTRL | Qt::SHIFT | Qt::Key_Plus});
    ZoomOutCommand =
        AddCommand(this, tr("縮小"), [this] { FZoom->StepZoomBy(-1); }, {Qt::CTRL | Qt::Key_Minus});
    FitZoomCommand = AddCommand(this, tr("画面に合わせる"), [this] { FZoom->SetFitZoom(); },
                                {Qt::CTRL | Qt::Key_0});
    ActualSizeCommand = AddCommand(this, tr("100% で表示"), [this] { FZoom->SetZoom(1.0); },
                                   {Qt::CTRL | Qt::Key_1});
    connect(FZoom, &TZoomController::Changed, this, [this] {
        ShowZoom();
        StoreZoomSetting();
    });
    ShowZoom();
}

void TForm1::ShowZoom()
{
    StatusLine1->SetZoom(FZoom->Zoom());
    UpdateCommands();
}

void TForm1::StoreZoomSetting()
{
    if (FIniFile)
        FIniFile->WriteString(kZoomKey, FormatRememberedZoom({FZoom->FitZoomOn(), FZoom->Zoom()}));
}

void TForm1::RestoreZoomSettings()
{
    const auto zoom = ParseRememberedZoom(FIniFile->ReadString(kZoomKey));
    if (zoom && zoom->Fit)
        FZoom->SetFitZoom();
    else if (zoom)
        FZoom->SetZoom(zoom->Zoom);
    RestoreScaledFrameSetting();
}
