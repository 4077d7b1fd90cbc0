// The frame's snapping to the picture's edges, centre lines and thirds: drags near each,
// at three zooms, moved and resized.
#include "core/FrameSnap.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

void PrintTo(const TSnapGuide& guide, std::ostream* os)
{
    *os << guide.Position
        << (guide.Kind == TSnapGuideKind::Edge     ? " edge"
            : guide.Kind == TSnapGuideKind::Centre ? " centre"
                                                   : " third");
}

namespace {

using TKind = TSnapGuideKind;

constexpr TMovingEdges kMove{};
constexpr TMovingEdges kLeft{true, false, false, false};
constexpr TMovingEdges kRightBottom{false, false, true, true};
constexpr TMovingEdges kRight{false, false, true, false};

// A 1200 x 900 picture: thirds at x 400 and 800, y 300 and 600; centre lines at 600 and 450.
const QSize kPicture(1200, 900);

struct TSnapCase {
    const char* Name;
    QSize Picture;
    double Zoom; // 8 screen pixels are 32, 8 and 2 picture pixels at 0.25, 1 and 4
    QRect Dragged;
    TMovingEdges Moving;
    QRect Expected;
    std::optional<TSnapGuide> Vertical, Horizontal;
};

void PrintTo(const TSnapCase& c, std::ostream* os)
{
    *os << c.Name;
}

class FrameSnap : public testing::TestWithParam<TSnapCase> {};

TEST_P(FrameSnap, SnapsWithinEightScreenPixels)
{
    const TSnapCase& c = GetParam();
    const TFrameSnap snap = SnapFrame(c.Dragged, c.Moving, c.Picture, c.Zoom);
    EXPECT_EQ(snap.FramePictureRect, c.Expected);
    EXPECT_EQ(snap.Vertical, c.Vertical);
    EXPECT_EQ(snap.Horizontal, c.Horizontal);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, FrameSnap,
    testing::Values(
        // The left edge 6 picture pixels from the picture's: 24, 6 and 1.5 screen pixels.
        TSnapCase{"LeftEdgeAtQuarter",
                  kPicture,
                  0.25,
                  {6, 100, 300, 100},
                  kMove,
                  {0, 100, 300, 100},
                  TSnapGuide{0, TKind::Edge},
                  {}},
        TSnapCase{"LeftEdgeAt100",
                  kPicture,
                  1,
                  {6, 100, 300, 100},
                  kMove,
                  {0, 100, 300, 100},
                  TSnapGuide{0, TKind::Edge},
                  {}},
        TSnapCase{"LeftEdgeAt400TooFar",
                  kPicture,
                  4,
                  {6, 100, 300, 100},
                  kMove,
                  {6, 100, 300, 100},
                  {},
                  {}},
        // 30 and 20 picture pixels: in reach at 25 % only.
        TSnapCase{"LeftAndBottomAtQuarter",
                  kPicture,
                  0.25,
                  {30, 520, 200, 100},
                  kMove,
                  {0, 500, 200, 100},
                  TSnapGuide{0, TKind::Edge},
                  TSnapGuide{600, TKind::Third}},
        TSnapCase{"LeftAndBottomAt100TooFar",
                  kPicture,
                  1,
                  {30, 520, 200, 100},
                  kMove,
                  {30, 520, 200, 100},
                  {},
                  {}},
        // The frame's centre 3 pixels from the picture's centre lines.
        TSnapCase{"CentreAtQuarter",
                  kPicture,
                  0.25,
                  {447, 397, 300, 100},
                  kMove,
                  {450, 400, 300, 100},
                  TSnapGuide{600, TKind::Centre},
                  TSnapGuide{450, TKind::Centre}},
        TSnapCase{"CentreAt100",
                  kPicture,
                  1,
                  {447, 397, 300, 100},
                  kMove,
                  {450, 400, 300, 100},
                  TSnapGuide{600, TKind::Centre},
                  TSnapGuide{450, TKind::Centre}},
        TSnapCase{"CentreAt400TooFar",
                  kPicture,
                  4,
                  {447, 397, 300, 100},
                  kMove,
                  {447, 397, 300, 100},
                  {},
                  {}},
        TSnapCase{"CentreAt400Within",
                  kPicture,
                  4,
                  {449, 401, 300, 100},
                  kMove,
                  {450, 400, 300, 100},
                  TSnapGuide{600, TKind::Centre},
                  TSnapGuide{450, TKind::Centre}},
        // An odd width: the centre line lies in a pixel, the odd pixel goes to the right.
        TSnapCase{"CentreOfAnOddSide",
                  QSize(1201, 901),
                  1,
                  {452, 399, 300, 100},
                  kMove,
                  {450, 400, 300, 100},
                  TSnapGuide{600.5, TKind::Centre},
                  TSnapGuide{450.5, TKind::Centre}},
        // The right edge to the third at 800, the bottom to the third at 600.
        TSnapCase{"ThirdsAt100",
                  kPicture,
                  1,
                  {505, 495, 290, 100},
                  kMove,
                  {510, 500, 290, 100},
                  TSnapGuide{800, TKind::Third},
                  TSnapGuide{600, TKind::Third}},
        TSnapCase{"ThirdsAtQuarter",
                  kPicture,
                  0.25,
                  {385, 310, 100, 100},
                  kMove,
                  {400, 300, 100, 100},
                  TSnapGuide{400, TKind::Third},
                  TSnapGuide{300, TKind::Third}},
        TSnapCase{"ThirdsAt400",
                  kPicture,
                  4,
                  {801, 299, 100, 100},
                  kMove,
                  {800, 300, 100, 100},
                  TSnapGuide{800, TKind::Third},
                  TSnapGuide{300, TKind::Third}},
        // A third of a side not divisible by 3 lies on the pixel boundary below.
        TSnapCase{"ThirdOfSideNotDivisible",
                  QSize(1000, 900),
                  1,
                  {330, 100, 50, 50},
                  kMove,
                  {333, 100, 50, 50},
                  TSnapGuide{333, TKind::Third},
                  {}},
        // Resizing snaps the moving edges only; the others stay though a line is near.
        TSnapCase{"LeftHandle",
                  kPicture,
                  1,
                  {404, 296, 300, 100},
                  kLeft,
                  {400, 296, 304, 100},
                  TSnapGuide{400, TKind::Third},
                  {}},
        TSnapCase{"CornerToThePicturesCorner",
                  kPicture,
                  1,
                  {100, 100, 1097, 796},
                  kRightBottom,
                  {100, 100, 1100, 800},
                  TSnapGuide{1200, TKind::Edge},
                  TSnapGuide{900, TKind::Edge}},
        TSnapCase{"CornerAtQuarter",
                  kPicture,
                  0.25,
                  {100, 100, 1075, 825},
                  kRightBottom,
                  {100, 100, 1100, 800},
                  TSnapGuide{1200, TKind::Edge},
                  TSnapGuide{900, TKind::Edge}},
        TSnapCase{"CornerAt400TooFar",
                  kPicture,
                  4,
                  {100, 100, 1097, 796},
                  kRightBottom,
                  {100, 100, 1097, 796},
                  {},
                  {}},
        // A moving edge never snaps onto or past the one opposite.
        TSnapCase{
            "NeverCollapses", kPicture, 1, {400, 100, 3, 100}, kRight, {400, 100, 3, 100}, {}, {}},
        // The nearest line wins: 4 pixels to the third against 2 to the centre.
        TSnapCase{"NearestWins",
                  kPicture,
                  1,
                  {396, 100, 206, 100},
                  kMove,
                  {394, 100, 206, 100},
                  TSnapGuide{600, TKind::Centre},
                  {}}),
    [](const testing::TestParamInfo<TSnapCase>& info) { return std::string(info.param.Name); });

} // namespace
