#include "core/CutGeometry.h"

#include "core/BannerError.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <climits>

namespace {

void CheckBannerSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        throw EBannerError(QCoreApplication::translate(
                               "CutGeometry", "バナーのサイズが正しくありません (幅 %1 × 高さ %2)")
                               .arg(width)
                               .arg(height)
                               .toStdString());
}

// Integer division truncating toward zero, in 64 bits so that no operand overflows. A
// single column or row does not step.
qint64 Step(qint64 pictureExtent, qint64 bannerExtent, qint64 count)
{
    return count == 1 ? 0 : (pictureExtent - bannerExtent) / (count - 1);
}

// StepX x column, less 1 when that product is positive.
int GridOffset(int step, qint64 index)
{
    const qint64 offset = qint64(step) * index;
    return int(offset > 0 ? offset - 1 : offset);
}

} // namespace

QRect CheckCut(int X, int Y, int Width, int Height)
{
    CheckBannerSize(Width, Height);
    if (qint64(X) + Width - 1 > INT_MAX || qint64(Y) + Height - 1 > INT_MAX)
        throw EBannerError(QCoreApplication::translate(
                               "CutGeometry", "バナーの位置が正しくありません (X %1, Y %2)")
                               .arg(X)
                               .arg(Y)
                               .toStdString());
    return QRect(X, Y, Width, Height);
}

TBanner CutBanner(const QImage& source, int X, int Y, int Width, int Height)
{
    return TBanner(source, CheckCut(X, Y, Width, Height));
}

TBanner CutScaledBanner(const QImage& source, const QRect& region, QSize size)
{
    CheckBannerSize(size.width(), size.height());
    if (region.width() <= 0 || region.height() <= 0)
        throw EBannerError(
            QCoreApplication::translate("CutGeometry",
                                        "切り取る範囲のサイズが正しくありません (幅 %1 × 高さ %2)")
                .arg(region.width())
                .arg(region.height())
                .toStdString());
    // The region's place and size are checked as a banner's are.
    return TBanner(source, CheckCut(region.x(), region.y(), region.width(), region.height()), size);
}

qint64 TGridPlan::Count() const
{
    if (Status != TStatus::Ok || Columns <= 0 || Rows <= 0)
        return 0;
    return qint64(Columns) * Rows;
}

QPoint TGridPlan::Origin(qint64 index) const
{
    if (Columns <= 0)
        return QPoint(); // no banner to place
    return QPoint(Columns == 1 ? Single.x() : GridOffset(StepX, index % Columns),
                  Rows == 1 ? Single.y() : GridOffset(StepY, index / Columns));
}

TGridPlan PlanGrid(QSize picture, QSize banner, int columns, int rows, QPoint single)
{
    const qint64 stepX = Step(picture.width(), banner.width(), columns);
    const qint64 stepY = Step(picture.height(), banner.height(), rows);

    TGridPlan plan;
    plan.Columns = columns;
    plan.Rows = rows;
    plan.Single = single;
    if (stepX < 0 || stepY < 0) {
        plan.Status = TGridPlan::TStatus::PictureTooSmall;
        return plan;
    }
    // A banner size of 0 or less makes the steps meaningless: refuse the grid.
    if (plan.Count() > 0)
        CheckBannerSize(banner.width(), banner.height());
    // With a positive banner size a step fits an int, and StepX x (Columns - 1) never
    // exceeds the picture width. Only a grid with nothing to cut can get here with a
    // larger step; its steps are never used.
    plan.StepX = int(std::min<qint64>(stepX, INT_MAX));
    plan.StepY = int(std::min<qint64>(stepY, INT_MAX));
    return plan;
}

QString RepeatedBannersNote(const TGridPlan& plan)
{
    // A single column or row has no step to repeat.
    const bool sameAcross = plan.StepX == 0 && plan.Columns > 1;
    const bool sameDown = plan.StepY == 0 && plan.Rows > 1;
    if (plan.Count() == 0 || (!sameAcross && !sameDown))
        return {};
    // The picture may be larger than the banner: what is short is room to step.
    if (sameAcross && sameDown)
        return QCoreApplication::translate(
            "CutGeometry", "画像とバナーの幅・高さの差がそれぞれ列数 − 1、行数 − 1 より小さいため、"
                           "すべてのバナーが同じ画像になります");
    if (sameAcross)
        return QCoreApplication::translate(
            "CutGeometry",
            "画像とバナーの幅の差が列数 − 1 より小さいため、横に並ぶバナーは同じ画像になります");
    return QCoreApplication::translate(
        "CutGeometry",
        "画像とバナーの高さの差が行数 − 1 より小さいため、縦に並ぶバナーは同じ画像になります");
}
