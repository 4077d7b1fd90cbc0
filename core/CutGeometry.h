#pragma once

#include "core/Banner.h"
#include "i18n/Text.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The message shown (as a plain message box) when a grid's step comes out negative.
inline constexpr TText kPictureTooSmallMessage{
    "CutGeometry", QT_TRANSLATE_NOOP("CutGeometry", "画像サイズが小さいです")};

// The rectangle of a cut of Width x Height at (X, Y), checked as every cut is: any
// position is allowed, negative ones too, but EBannerError is thrown when the width or
// the height is 0 or less, or when the rectangle would reach beyond the int range.
QRect CheckCut(int X, int Y, int Width, int Height);

// A banner of Width x Height with its top-left corner at (X, Y) of `source`, the
// rectangle checked by CheckCut. The parts outside the picture are white, and a null
// picture gives an all-white banner.
TBanner CutBanner(const QImage& source, int X, int Y, int Width, int Height);

// A banner of `size` whose pixels are `region` of `source` resampled to it (see TBanner):
// nothing is resampled until the banner is shown or saved. The region may lie anywhere,
// as CutBanner's rectangle may; a region of `size` gives the plain banner CutBanner gives.
// Throws EBannerError when a side of the size or of the region is 0 or less, or when the
// region would reach beyond the int range.
TBanner CutScaledBanner(const QImage& source, const QRect& region, QSize size);

// A grid of banners spread evenly over a picture, computed without cutting anything.
struct TGridPlan {
    enum class TStatus {
        Ok,
        PictureTooSmall, // a step came out negative: show kPictureTooSmallMessage, cut nothing
    };

    TStatus Status = TStatus::Ok;
    int StepX = 0;
    int StepY = 0;
    int Columns = 0;
    int Rows = 0;
    // Where a single column (its left edge, x) or a single row (its top edge, y) lies.
    QPoint Single;

    // Number of banners to cut: Columns x Rows when Ok and both are positive, else 0.
    qint64 Count() const;

    // The top-left corner of banner `index` (0 <= index < Count()), row by row: index
    // = row x Columns + column. Every column but the first starts one pixel left of
    // StepX x column, every row but the first one pixel above StepY x row; a single
    // column starts at Single.x(), a single row at Single.y().
    QPoint Origin(qint64 index) const;

    // Calls visit(QPoint origin) for every banner, top row first, left to right.
    template <class F> void ForEachOrigin(F&& visit) const
    {
        const qint64 count = Count();
        for (qint64 index = 0; index < count; ++index)
            visit(Origin(index));
    }
};

// Plans a grid of `columns` x `rows` banners of `banner` size over a picture of
// `picture` size. Two or more columns are spread over the picture's width:
//   StepX = (picture width - banner width) / (columns - 1),
// truncating toward zero, so a picture narrower than the banner by fewer pixels than
// columns - 1 still gives a step of 0 and is cut. A step of 0 is accepted; a negative
// one gives TStatus::PictureTooSmall. Rows likewise, with the heights. A single column
// has no step: it lies at `single`'s x, wherever that is (parts outside the picture
// are white, as in any cut); a single row at its y.
// Throws EBannerError when there are banners to cut but the banner size is 0 or less;
// nothing is to be cut then.
TGridPlan PlanGrid(QSize picture, QSize banner, int columns, int rows, QPoint single = {});

// For a grid with a step of 0 (the picture leaves the banner less room to move than
// there are steps): a line saying which banners come out the same, those of a row, of
// a column or all of them. Empty when every step moves or nothing is cut.
QString RepeatedBannersNote(const TGridPlan& plan);
