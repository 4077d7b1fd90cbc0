#include "gui/mainwindow/BannerCommands.h"

#include "core/BannerError.h"
#include "core/BannerStore.h"
#include "gui/dialogs/Prompts.h"
#include "gui/mainwindow/EditRecorder.h"
#include "gui/mainwindow/FrameController.h"
#include "gui/support/BusyCursor.h"
#include "gui/support/Texts.h"
#include "gui/views/ImageView.h"
#include "gui/windows/Form3.h"

TBannerCommands::TBannerCommands(TBannerStore& banners, TFrameController& frame,
                                 TEditRecorder& recorder, TForm3& display, QObject* parent)
    : QObject(parent), FBanners(banners), FFrame(frame), FRecorder(recorder), FDisplay(display)
{
}

void TBannerCommands::SetCurrent(const TBanner& banner)
{
    FCurrent = banner;
    // Resampled here once: the banner window, save and copy all take these pixels.
    FCurrentPixels = banner.IsScaled()
                         ? TBanner(banner.ToImageWithAlpha(), QRect(QPoint(0, 0), banner.Size()))
                         : banner;
    FDisplay.ShowBanner(FCurrentPixels);
    emit CurrentChanged();
}

TBanner TBannerCommands::CutBanner(int X, int Y, int Width, int Height, bool Store)
{
    // Parts outside the picture, and the whole banner before any picture is
    // loaded, are white. A size of 0 or less throws before anything changes.
    return Kept(::CutBanner(FPicture, X, Y, Width, Height), Store);
}

TBanner TBannerCommands::CutScaledBanner(const QRect& Region, bool Store)
{
    return Kept(::CutScaledBanner(FPicture, Region, FFrame.BannerSize()), Store);
}

TBanner TBannerCommands::Kept(const TBanner& banner, bool Store)
{
    const auto undoStep = FRecorder.StoreScope(false);
    if (Store)
        FBanners.Add(banner);
    emit StoreChanged();
    return banner;
}

TBanner TBannerCommands::CutFrame(bool Store)
{
    const QRect frame = FFrame.FramePictureRect();
    const QSize banner = FFrame.BannerSize();
    // A scaled frame's region is resampled to the banner size.
    const TBanner cut =
        FFrame.Scaled() ? CutScaledBanner(frame, Store)
                        : CutBanner(frame.x(), frame.y(), banner.width(), banner.height(), Store);
    // An unstored cut replaces the display, while the box still names the last stored banner.
    SetCurrent(cut);
    if (!FDisplay.isVisible()) {
        FDisplay.show();
        FDisplay.raise();
    }
    return cut;
}

QSize TBannerCommands::CutSize() const
{
    return FFrame.Scaled() ? FFrame.FramePictureRect().size() : FFrame.BannerSize();
}

TGridPlan TBannerCommands::PlanFrameGrid(int columns, int rows) const
{
    // A single row or column lies where the frame is.
    return PlanGrid(FPicture.size(), CutSize(), columns, rows, FFrame.FramePictureRect().topLeft());
}

void TBannerCommands::CutGrid(bool ClearFirst, int columns, int rows)
{
    const auto undoStep = FRecorder.StoreScope(ClearFirst);
    const QSize banner = FFrame.BannerSize();
    // A scaled frame spreads regions of its size, each resampled to the banner size.
    const bool scaled = FFrame.Scaled();
    const QSize region = CutSize();
    // Planned before anything changes: a banner size of 0 or less is refused and leaves
    // the store as it was.
    const TGridPlan plan = PlanFrameGrid(columns, rows);
    if (scaled) // the plan checked the region; this checks the banner size too
        ::CutScaledBanner(FPicture, QRect(QPoint(0, 0), region), banner);
    if (ClearFirst) {
        FBanners.Clear();
        emit StoreChanged();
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
            FBanners.Add(scaled ? ::CutScaledBanner(FPicture, QRect(origin, region), banner)
                                : ::CutBanner(FPicture, origin.x(), origin.y(), banner.width(),
                                              banner.height()));
        });
    } catch (...) {
        emit StoreChanged(); // the banners stored so far stay reachable
        throw;
    }
    emit StoreChanged();
}

void TBannerCommands::Clear()
{
    const auto undoStep = FRecorder.StoreScope(true);
    FBanners.Clear();
    emit StoreChanged();
    FCurrent = FCurrentPixels = TBanner();
    FDisplay.Image1->SetPicture({});
    FDisplay.hide();
}

void TBannerCommands::ShowBanner(int Index)
{
    // Showing by position never reports anything: an index outside the store shows nothing.
    try {
        const std::optional<TBanner> banner = FBanners.TryAt(Index);
        if (!banner)
            return;
        SetCurrent(*banner);
        if (!FDisplay.isVisible())
            FDisplay.show();
    } catch (...) {
    }
}

void TBannerCommands::ShowStoreEnd()
{
    emit StoreChanged();
    if (FBanners.IsEmpty()) {
        FCurrent = FCurrentPixels = TBanner();
        FDisplay.Image1->SetPicture({});
        FDisplay.hide();
    } else {
        ShowBanner(FBanners.Count() - 1);
    }
}

#include "moc_BannerCommands.cpp"
