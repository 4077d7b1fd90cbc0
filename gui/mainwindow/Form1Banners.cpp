// The main window's cutting, banner store, browsing and saving commands; the cuts and the
// current banner are TBannerCommands'.
#include "gui/mainwindow/Form1.h"

#include "controls/Saturated.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "export/BannerExport.h"
#include "export/FileNames.h"
#include "export/SaveTarget.h"
#include "gui/dialogs/Prompts.h"
#include "gui/mainwindow/BannerCommands.h"
#include "gui/support/BusyCursor.h"
#include "gui/support/ErrorDisplay.h"
#include "gui/support/Texts.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/StatusLine.h"
#include "gui/windows/Form3.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

int TagOf(const QObject* sender)
{
    const auto* button = qobject_cast<const TToolButton*>(sender);
    return button ? button->Tag() : 0;
}

} // namespace

void TForm1::ConnectBannerHandlers()
{
    connect(SpinEdit5, &TSpinEdit::OnChange, this, GuardedSlot([this] { SpinEdit5Change(); }));
}

TBanner TForm1::CutBanner(int X, int Y, int Width, int Height, bool Store)
{
    return FCommands->CutBanner(X, Y, Width, Height, Store);
}

void TForm1::ToolButton2Click(QObject* Sender)
{
    FCommands->CutFrame(TagOf(Sender) == 1);
}

void TForm1::UpdateBannerNavigation()
{
    const int count = FBanners.Count();
    SpinEdit5->SetMinValue(1);
    SpinEdit5->SetMaxValue(count);
    UpdateCommands();
    // With an empty store the range 1..0 clamps to 1. When the text changes, the
    // box's change event shows the last stored banner.
    SpinEdit5->SetValue(count);
    StatusLine1->SetBannerCount(count);
}

void TForm1::ShowBanner(int Index)
{
    FCommands->ShowBanner(Index);
}

void TForm1::SpinEdit5Change()
{
    ShowBanner(SaturatedAdd(SpinEdit5->Value(), -1));
}

void TForm1::tbIncPhotoNoClick(QObject* Sender)
{
    // The box clamps to 1..count: at either end its text stays and nothing is shown.
    SpinEdit5->SetValue(SaturatedAdd(SpinEdit5->Value(), TagOf(Sender)));
}

void TForm1::ToolButton15Click()
{
    // The maximum is the store's count after any navigation update (1 before the first).
    const int count = SpinEdit5->MaxValue();
    int pick = 0;
    if (count > 0)
        pick = std::uniform_int_distribution<int>(0, count - 1)(FRandom);
    SpinEdit5->SetValue(pick + 1);
    ShowBanner(pick);
}

void TForm1::ToolButton9Click()
{
    FDisplay.show();
    FDisplay.raise();
}

void TForm1::ToolButton14Click()
{
    if (ConfirmDeclined(kClearQuestion))
        return;
    FCommands->Clear();
}

void TForm1::ToolButton6Click()
{
    // A grid whose steps come out 0 cuts the same banner again: the question says so.
    // A grid that cannot be planned is asked about plainly and refused by CutGrid.
    QString question = kGridQuestion;
    try {
        const QString note =
            RepeatedBannersNote(FCommands->PlanFrameGrid(SpinEdit3->Value(), SpinEdit4->Value()));
        if (!note.isEmpty())
            question += QStringLiteral("\r\n\r\n") + note;
    } catch (const std::exception&) {
    }
    if (ConfirmDeclined(question))
        return;
    CutGrid(false);
}

void TForm1::CutGrid(bool ClearFirst)
{
    FCommands->CutGrid(ClearFirst, SpinEdit3->Value(), SpinEdit4->Value());
}

void TForm1::ToolButton13Click()
{
    // The dialog starts from the colour last chosen.
    if (ColorDialog1.Execute(this))
        TrackBox1->SetTrackColor(ColorDialog1.Color);
}

void TForm1::ToolButton12Click()
{
    // Before the first cut and after a clear there is nothing to write.
    const TBanner& shown = FCommands->CurrentBanner();
    if (shown.IsEmpty()) {
        ShowPlainMessage(kNothingToSaveMessage);
        return;
    }
    // The dialog offers a name made of the picture's and the banner's place, in the
    // folder last saved to; a cancel leaves the last name as it was.
    const QString lastName = SavePictureDialog1.FileName;
    SavePictureDialog1.Options = ExportOptions1.Options(TBannerFormat::Jpeg);
    SavePictureDialog1.FileName =
        QDir(SaveStartFolder(SavePictureDialog1.InitialDir(), FPictureFileName))
            .filePath(ProposedSaveName(FPictureFileName, shown.Rect().topLeft(),
                                       SavePictureDialog1.FilterIndex));
    if (!SavePictureDialog1.Execute(this)) {
        SavePictureDialog1.FileName = lastName;
        return;
    }
    ExportOptions1.SetOptions(SavePictureDialog1.Options);
    MeasureSavedSize();
    const TSaveTarget target =
        ResolveSaveTarget(SavePictureDialog1.FileName, SavePictureDialog1.FilterIndex);
    // The dialog offers the extended name next time.
    SavePictureDialog1.FileName = target.FileName;
    if (QFileInfo::exists(target.FileName) && ConfirmDeclined(kOverwriteQuestion))
        return;
    // The file is replaced only once it is written whole.
    TBusyCursor busy;
    SaveBanner(FCommands->CurrentPixels(), ExportOptions1.Options(target.Format), target.FileName);
    StatusLine1->ShowSaved(target.FileName);
}
