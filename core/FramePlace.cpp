#include "core/FramePlace.h"

#include <algorithm>
#include <climits>

int ClampCoordinate(qint64 value)
{
    return int(std::clamp<qint64>(value, -kCoordinateLimit, kCoordinateLimit));
}

namespace {

// A side starting at `start`, at most as long as fits before INT_MAX.
int FittedSide(int start, int side)
{
    return int(std::clamp<qint64>(side, 0, qint64(INT_MAX) - start + 1));
}

} // namespace

QRect FrameInPicture(QPoint scrollOffset, QPoint frameOnView, QSize frameSize)
{
    const int x = ClampCoordinate(qint64(scrollOffset.x()) + frameOnView.x());
    const int y = ClampCoordinate(qint64(scrollOffset.y()) + frameOnView.y());
    return QRect(x, y, FittedSide(x, frameSize.width()), FittedSide(y, frameSize.height()));
}
