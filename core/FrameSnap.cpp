#include "core/FrameSnap.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct TAxisSnap {
    std::int64_t Start = 0;
    std::int64_t End = 0; // one past the last pixel
    std::optional<TSnapGuide> Guide;
};

struct TLine {
    std::int64_t Numerator, Denominator;
    TSnapGuideKind Kind;
};

// In the order that wins a tie.
constexpr std::array kLines{
    TLine{0, 1, TSnapGuideKind::Edge},   TLine{1, 1, TSnapGuideKind::Edge},
    TLine{1, 2, TSnapGuideKind::Centre}, TLine{1, 3, TSnapGuideKind::Third},
    TLine{2, 3, TSnapGuideKind::Third},
};

TAxisSnap SnapAxis(std::int64_t start, std::int64_t end, bool startMoves, bool endMoves,
                   std::int64_t side, double reach)
{
    TAxisSnap best{start, end, std::nullopt};
    double bestDistance = std::numeric_limits<double>::infinity();
    // Only a nearer line replaces the one found: at equal distances the first offered stays.
    auto offer = [&](double distance, std::int64_t newStart, std::int64_t newEnd,
                     TSnapGuide guide) {
        if (distance <= reach && distance < bestDistance) {
            bestDistance = distance;
            best = {newStart, newEnd, guide};
        }
    };
    const std::int64_t length = end - start;
    for (const TLine& line : kLines) {
        const double exact = double(side) * double(line.Numerator) / double(line.Denominator);
        const std::int64_t boundary = side * line.Numerator / line.Denominator;
        const TSnapGuide edgeGuide{double(boundary), line.Kind};
        if (startMoves && endMoves) {
            offer(std::abs(double(start - boundary)), boundary, boundary + length, edgeGuide);
            offer(std::abs(double(end - boundary)), boundary - length, boundary, edgeGuide);
            if (line.Kind != TSnapGuideKind::Edge) {
                const auto centred = std::int64_t(std::floor(exact - double(length) / 2));
                offer(std::abs(double(start) + double(length) / 2 - exact), centred,
                      centred + length, TSnapGuide{exact, line.Kind});
            }
        } else if (startMoves && boundary < end) {
            offer(std::abs(double(start - boundary)), boundary, end, edgeGuide);
        } else if (endMoves && boundary > start) {
            offer(std::abs(double(end - boundary)), start, boundary, edgeGuide);
        }
    }
    return best;
}

} // namespace

TFrameSnap SnapFrame(const QRect& framePictureRect, TMovingEdges moving, QSize pictureSize,
                     double zoom)
{
    TFrameSnap snap{framePictureRect, std::nullopt, std::nullopt};
    if (!(zoom > 0) || framePictureRect.isEmpty() || pictureSize.isEmpty())
        return snap;
    const double reach = kSnapScreenDistance / zoom;
    const QRect& r = framePictureRect;
    const TAxisSnap x = SnapAxis(r.x(), std::int64_t(r.x()) + r.width(), moving.Left, moving.Right,
                                 pictureSize.width(), reach);
    const TAxisSnap y = SnapAxis(r.y(), std::int64_t(r.y()) + r.height(), moving.Top, moving.Bottom,
                                 pictureSize.height(), reach);
    snap.FramePictureRect =
        QRect(int(x.Start), int(y.Start), int(x.End - x.Start), int(y.End - y.Start));
    snap.Vertical = x.Guide;
    snap.Horizontal = y.Guide;
    return snap;
}
