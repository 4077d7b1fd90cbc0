// The main window's cutting, banner store, browsing and saving commands.
#include "gui/mainwindow/Form1.h"

#include "controls/Saturated.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "core/CutGeometry.h"
#include "export/FileNames.h"
#include "export/SaveTarget.h"
#include "gui/dialogs/Prompts.h"
#include "gui/support/BusyCursor.h"
#include "gui/support/ErrorDisplay.h"
#include "gui/support/Texts.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "gui/views/PictureFrame.h"
#include "gui/views/ScrollBox.h"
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

// The size of the picture's part one banner takes: the banner size, or the frame's
// region when the frame is scaled.
QSize CutSize(const TForm1& form)
{
    return form.ScaledFrame() ? form.FrameRect().size() : form.BannerSize();
}

// The grid the boxes ask for over the picture's range, of regions of the cut size; a
// single row or column lies where the frame is. Throws as PlanGrid does.
TGridPlan PlanGridOfBoxes(const TForm1& form)
{
    return PlanGrid(QSize(form.ScrollBox1->HorzRange(), form.ScrollBox1->VertRange()),
                    CutSize(form), form.SpinEdit3->Value(), form.SpinEdit4->Value(),
                    form.FrameRect().topLeft());
}

} // namespace

void TForm1::ConnectBannerHandlers()
{
    connect(SpinEdit5, &TSpinEdit::OnChange, this, GuardedSlot([this] { SpinEdit5Change(); }));
}

TBanner TForm1::CutBanner(int X, int Y, int Width, int Height, bool Store)
{
    // Parts outside the picture, and the whole banner before any picture is
    // loaded, are white. A size of 0 or less throws before anything changes.
    return Kept(::CutBanner(FSourceBitmap, X, Y, Width, Height), Store);
}

TBanner TForm1::CutScaledBanner(const QRect& Region, bool Store)
{
    return Kept(::CutScaledBanner(FSourceBitmap, Region, BannerSize()), Store);
}

TBanner TForm1::Kept(const TBanner& banner, bool Store)
{
    const TUndoScope undoStep = StoreUndoScope(false);
    if (Store)
        FBanners.Add(banner);
    UpdateBannerNavigation();
    return banner;
}

void TForm1::ToolButton2Click(QObject* Sender)
{
    const bool store = TagOf(Sender) == 1;
    const QPoint place = PictureFrame(*ScrollBox1, *TrackBox1).topLeft();
    // The size comes from the boxes, not from the frame; a scaled frame's region is
    // resampled to that size.
    const int width = SpinEdit1->Value();
    const int height = SpinEdit2->Value();
    const TBanner banner = ScaledFrame() ? CutScaledBanner(FrameRect(), store)
                                         : CutBanner(place.x(), place.y(), width, height, store);
    // An unstored cut replaces the display, while the box still names the last stored banner.
    FDisplay.ShowBanner(banner);
    if (!FDisplay.isVisible()) {
        FDisplay.show();
        FDisplay.raise();
    }
}

void TForm1::UpdateBannerNavigation()
{
    const int count = FBanners.Count();
    SpinEdit5->SetMinValue(1);
    SpinEdit5->SetMaxValue(count);
    SpinEdit5->setEnabled(count > 1);
    tbDecPhotoNo->defaultAction()->setEnabled(SpinEdit5->isEnabled());
    tbIncPhotoNo->defaultAction()->setEnabled(SpinEdit5->isEnabled());
    // With an empty store the range 1..0 clamps to 1. When the text changes, the
    // box's change event shows the last stored banner.
    SpinEdit5->SetValue(count);
    StatusLine1->SetBannerCount(count);
}

void TForm1::ShowBanner(int Index)
{
    // Showing by position never reports anything: an index outside the store shows nothing.
    try {
        const std::optional<TBanner> banner = FBanners.TryAt(Index);
        if (!banner)
            return;
        FDisplay.ShowBanner(*banner);
        if (!FDisplay.isVisible())
            FDisplay.show();
    } catch (...) {
    }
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
    const TUndoScope undoStep = StoreUndoScope(true);
    FBanners.Clear();
    UpdateBannerNavigation();
    FDisplay.Image1->SetPicture({});
    FDisplay.hide();
}

void TForm1::ToolButton6Click()
{
    // A grid whose steps come out 0 cuts the same banner again: the question says so.
    // A grid that cannot be planned is asked about plainly and refused by CutGrid.
    QString question = kGridQuestion;
    try {
        const QString note = RepeatedBannersNote(PlanGridOfBoxes(*this));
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
    const TUndoScope undoStep = StoreUndoScope(ClearFirst);
    const int width = SpinEdit1->Value();
    const int height = SpinEdit2->Value();
    // A scaled frame spreads regions of its size, each resampled to the banner size.
    const bool scaled = ScaledFrame();
    const QSize region = CutSize(*this);
    // Planned before anything changes: a banner size of 0 or less is refused and leaves
    // the store as it was.
    const TGridPlan plan = PlanGridOfBoxes(*this);
    if (scaled) // the plan checked the region; this checks the banner size too
        ::CutScaledBanner(FSourceBitmap, QRect(QPoint(0, 0), region), BannerSize());
    if (ClearFirst) {
        FBanners.Clear();
        UpdateBannerNavigation();
    }
    if (plan.Status == TGridPlan::TStatus::PictureTooSmall) {
        ShowPlainMessage(kPictureTooSmallMessage);
        return;
    }
    TBusyCursor busy;
    FBanners.Reserve(plan.Count());
    // Every banner is stored first and the navigation is set once, to the final count:
    // its change event then shows the last banner, the state that cutting them one by one
    // through the navigation ends in, without laying the number box out for each banner.
    try {
        // Views only: a scaled banner is resampled when it is shown or saved.
        plan.ForEachOrigin([&](QPoint origin) {
            FBanners.Add(
                scaled
                    ? ::CutScaledBanner(FSourceBitmap, QRect(origin, region), QSize(width, height))
                    : ::CutBanner(FSourceBitmap, origin.x(), origin.y(), width, height));
        });
    } catch (...) {
        UpdateBannerNavigation(); // the banners stored so far stay reachable
        throw;
    }
    UpdateBannerNavigation();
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
    const TBanner shown = FDisplay.Image1->Picture();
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
    const TSaveTarget target =
        ResolveSaveTarget(SavePictureDialog1.FileName, SavePictureDialog1.FilterIndex);
    // The dialog offers the extended name next time.
    SavePictureDialog1.FileName = target.FileName;
    if (QFileInfo::exists(target.FileName) && ConfirmDeclined(kOverwriteQuestion))
        return;
    // The file is replaced only once it is written whole.
    TBusyCursor busy;
    SaveBanner(shown, ExportOptions1.Options(target.Format), target.FileName);
    StatusLine1->ShowSaved(target.FileName);
}
