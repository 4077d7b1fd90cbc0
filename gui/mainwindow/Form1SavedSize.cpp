// The status line's size of the current banner as it would be saved, measured in the
// background whenever the banner or the save choices change.
#include "gui/mainwindow/Form1.h"

#include "export/SaveTarget.h"
#include "gui/mainwindow/BannerCommands.h"
#include "gui/mainwindow/SavedSizeMeter.h"
#include "gui/views/StatusLine.h"

void TForm1::CreateSavedSizeMeter()
{
    FSizeMeter = new TSavedSizeMeter(this);
    connect(FSizeMeter, &TSavedSizeMeter::Measured, StatusLine1, [this](qint64 bytes, int quality) {
        // The quality is news only where a size cap chose it.
        StatusLine1->SetSavedSize(bytes, ExportOptions1.MaxFileBytes() > 0 ? quality : 0);
    });
    connect(FSizeMeter, &TSavedSizeMeter::Failed, StatusLine1, &TStatusLine::SetSavedSizeFailed);
    connect(FSizeMeter, &TSavedSizeMeter::Cleared, StatusLine1, &TStatusLine::ClearSavedSize);
    connect(FCommands, &TBannerCommands::CurrentChanged, this, &TForm1::MeasureSavedSize);
}

void TForm1::MeasureSavedSize()
{
    // The format of the save dialog's filter, with the choices of the last save.
    const TBannerFormat format =
        ResolveSaveTarget(QStringLiteral("banner"), SavePictureDialog1.FilterIndex).Format;
    const TBanner& banner = FCommands->CurrentPixels();
    if (!banner.IsEmpty())
        StatusLine1->SetSavedSizeMeasuring();
    FSizeMeter->Measure(banner, ExportOptions1.Options(format));
}
