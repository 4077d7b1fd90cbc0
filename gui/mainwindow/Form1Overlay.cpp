// What the main window draws over the picture besides the frame: the dimming outside it,
// its contrasting edge, the guides and the safe zones, with their view commands.
#include "gui/mainwindow/Form1.h"

#include "controls/TrackBox.h"
#include "core/SafeZones.h"
#include "gui/mainwindow/FrameController.h"
#include "gui/support/Commands.h"
#include "gui/views/FrameOverlay.h"
#include "gui/views/ImageView.h"
#include "kwlib/KWIniFile.h"

#include <QAction>
#include <QActionGroup>

namespace {

// The dimming's strengths the view menu offers, in percent; 0 is off.
constexpr int kDimSteps[] = {0, 25, 50, 75};

} // namespace

void TForm1::CreateOverlay()
{
    FrameOverlay1 = new TFrameOverlay(Image1);
    const auto showFrame = [this] {
        FrameOverlay1->SetFrame(FFrame->FrameViewRect(), FFrame->BannerSize());
    };
    connect(FFrame, &TFrameController::Changed, FrameOverlay1, showFrame);
    connect(TrackBox1, &TTrackBox::TrackColorChanged, FrameOverlay1, &TFrameOverlay::SetLineColor);
    showFrame();
}

void TForm1::CreateOverlayCommands()
{
    GuidesCommand = AddCommand(this, tr("ガイド線"), [this] {
        FrameOverlay1->SetGuidesVisible(GuidesCommand->isChecked());
    });
    GuidesCommand->setCheckable(true);
    SafeZonesCommand = AddCommand(this, tr("セーフゾーン"), [this] {
        FrameOverlay1->SetSafeZonesVisible(SafeZonesCommand->isChecked());
    });
    SafeZonesCommand->setCheckable(true);
    auto* strengths = new QActionGroup(this);
    for (const int percent : kDimSteps) {
        QAction* step = strengths->addAction(percent == 0 ? tr("暗くしない")
                                                          : QStringLiteral("%1 %").arg(percent));
        step->setCheckable(true);
        step->setData(percent);
        connect(step, &QAction::triggered, FrameOverlay1,
                [this, percent] { FrameOverlay1->SetDimPercent(percent); });
        DimCommands << step;
    }
    ShowOverlayCommands();
}

void TForm1::RestoreOverlaySettings()
{
    // The overlay's properties are remembered with the other components; the user's safe
    // zones are one value of the settings file that only the user writes.
    FrameOverlay1->SetUserSafeZones(ReadUserSafeZones(FIniFile->ReadString(kSafeZonesKey)));
    FrameOverlay1->SetDimPercent(FrameOverlay1->DimPercent());
    FrameOverlay1->SetLineColor(TrackBox1->TrackColor());
    ShowOverlayCommands();
}

void TForm1::ShowOverlayCommands()
{
    GuidesCommand->setChecked(FrameOverlay1->GuidesVisible());
    SafeZonesCommand->setChecked(FrameOverlay1->SafeZonesVisible());
    // A strength set in the settings file that the menu does not offer checks none.
    for (QAction* step : DimCommands)
        step->setChecked(step->data().toInt() == FrameOverlay1->DimPercent());
}
