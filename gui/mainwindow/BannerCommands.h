#pragma once

#include "core/Banner.h"
#include "core/CutGeometry.h"

#include <QImage>
#include <QObject>
#include <QRect>

class TBannerStore;
class TEditRecorder;
class TForm3;
class TFrameController;

// The banner commands of the main window: cutting the frame (stored or not), the grid
// cut, clearing the store and showing a stored banner. They own the current banner: the
// one last cut or shown, which the banner window shows, save writes and Ctrl+C copies.
// A scaled banner is resampled once, when it becomes the current banner.
class TBannerCommands : public QObject {
    Q_OBJECT
public:
    TBannerCommands(TBannerStore& banners, TFrameController& frame, TEditRecorder& recorder,
                    TForm3& display, QObject* parent = nullptr);

    // The picture cut from (a null picture cuts white banners).
    void SetPicture(const QImage& picture) { FPicture = picture; }

    // The banner as cut, with its place in the picture; empty before the first cut and
    // after a clear.
    const TBanner& CurrentBanner() const { return FCurrent; }
    // Its pixels at the banner size, as shown and saved (the same banner, unless scaled).
    const TBanner& CurrentPixels() const { return FCurrentPixels; }

    // A banner of `Width` x `Height` at (X, Y); parts outside the picture are white. A
    // size of 0 or less throws before anything changes.
    TBanner CutBanner(int X, int Y, int Width, int Height, bool Store);
    // A banner of the banner size resampled from `Region`; throws as ::CutScaledBanner does.
    TBanner CutScaledBanner(const QRect& Region, bool Store);
    // Cuts the frame's banner (stored or not) and makes it the current banner, shown in
    // the banner window.
    TBanner CutFrame(bool Store);
    // The grid of `columns` x `rows` regions of the frame's cut size spread over the whole
    // picture; throws as PlanGrid does.
    TGridPlan PlanFrameGrid(int columns, int rows) const;
    // Stores the grid's banners (after emptying the store when asked); a picture too small
    // for the grid says so and stores nothing.
    void CutGrid(bool ClearFirst, int columns, int rows);
    // Empties the store and hides the banner window.
    void Clear();
    // Makes the stored banner at `Index` the current one and shows it; an index outside
    // the store shows nothing.
    void ShowBanner(int Index);
    // As after a cut or a clear: the last stored banner shows, or the empty store hides
    // the banner window.
    void ShowStoreEnd();

signals:
    // Banners were stored or taken away (the navigation follows); during a grid cut, once
    // at its end.
    void StoreChanged();
    // The current banner changed (a cut, a banner shown, a clear).
    void CurrentChanged();

private:
    TBanner Kept(const TBanner& banner, bool Store);
    void SetCurrent(const TBanner& banner);
    QSize CutSize() const;

    TBannerStore& FBanners;
    TFrameController& FFrame;
    TEditRecorder& FRecorder;
    TForm3& FDisplay;
    QImage FPicture;
    TBanner FCurrent;
    TBanner FCurrentPixels;
};
