#include "core/ScaledRegion.h"

#include <algorithm>
#include <cmath>

namespace {

int MinWidth(QSize banner)
{
    return std::max(1, (banner.width() + kMaxEnlargement - 1) / kMaxEnlargement);
}

int MaxWidth(QSize banner, QSize picture)
{
    if (picture.isEmpty())
        return banner.width();
    const double byHeight = double(picture.height()) * banner.width() / banner.height();
    const int fits = int(std::min<double>(picture.width(), std::floor(byHeight)));
    return std::max(banner.width(), fits);
}

int HeightFor(int width, QSize banner)
{
    return std::max(1, int(std::lround(double(width) * banner.height() / banner.width())));
}

} // namespace

bool HasAspect(QSize banner)
{
    return banner.width() > 0 && banner.height() > 0;
}

QSize RegionForWidth(int width, QSize banner, QSize picture)
{
    if (!HasAspect(banner))
        return banner;
    const int clamped = std::clamp(width, MinWidth(banner), MaxWidth(banner, picture));
    return QSize(clamped, HeightFor(clamped, banner));
}

QRect AspectRegion(const QRect& before, const QRect& dragged, QSize banner, QSize picture)
{
    if (!HasAspect(banner))
        return QRect(dragged.topLeft(), banner);
    const bool leftMoved = dragged.left() != before.left();
    const bool rightMoved = dragged.x() + dragged.width() != before.x() + before.width();
    const bool topMoved = dragged.top() != before.top();
    const int width =
        leftMoved || rightMoved
            ? dragged.width()
            : int(std::lround(double(dragged.height()) * banner.width() / banner.height()));
    const QSize size = RegionForWidth(width, banner, picture);
    const int left = leftMoved ? before.x() + before.width() - size.width() : before.x();
    const int top = topMoved ? before.y() + before.height() - size.height() : before.y();
    return QRect(QPoint(left, top), size);
}
