// The frame model: each change, with the scaled frame off and on, from one starting frame.
#include "core/FrameModel.h"

#include <QRect>
#include <QSize>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct TFrameModelCase {
    const char* Name;
    bool Scaled;
    std::function<void(TFrameModel&)> Change;
    QRect Frame;
    QSize Banner;
};

class FrameModelChanges : public ::testing::TestWithParam<TFrameModelCase> {};

TEST_P(FrameModelChanges, KeepTheFrameAndTheBannerSizeTogether)
{
    const TFrameModelCase& c = GetParam();
    TFrameModel model;
    model.SetPictureSize({1000, 500});
    model.SetState({QRect(100, 50, 300, 100), {150, 50}, c.Scaled});
    c.Change(model);
    EXPECT_EQ(model.FramePictureRect(), c.Frame);
    EXPECT_EQ(model.BannerSize(), c.Banner);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameModelChanges,
    ::testing::Values(
        // Off, the frame is the banner size whatever is asked.
        TFrameModelCase{"PlacedOff",
                        false,
                        [](TFrameModel& m) {
                            m.SetFramePictureRect({7, 9, 999, 999});
                        },
                        {7, 9, 150, 50},
                        {150, 50}},
        TFrameModelCase{"PlacedOn",
                        true,
                        [](TFrameModel& m) {
                            m.SetFramePictureRect({7, 9, 450, 150});
                        },
                        {7, 9, 450, 150},
                        {150, 50}},
        TFrameModelCase{"MovedPastTheIntRange",
                        false,
                        [](TFrameModel& m) {
                            m.MoveBy({2'000'000'000, -3});
                        },
                        {1'000'000'000, 47, 150, 50},
                        {150, 50}},
        // A new banner size: the frame takes it, or the region keeps its width.
        TFrameModelCase{"BannerSizeOff",
                        false,
                        [](TFrameModel& m) {
                            m.SetBannerSize({200, 100});
                        },
                        {100, 50, 200, 100},
                        {200, 100}},
        TFrameModelCase{"BannerSizeOn",
                        true,
                        [](TFrameModel& m) {
                            m.SetBannerSize({200, 100});
                        },
                        {100, 50, 300, 150},
                        {200, 100}},
        // A drag: a move keeps the size; a resize sets the banner size, or keeps the aspect.
        TFrameModelCase{"DragMoveOn",
                        true,
                        [](TFrameModel& m) {
                            m.TakeDragged({120, 60, 300, 100});
                        },
                        {120, 60, 300, 100},
                        {150, 50}},
        TFrameModelCase{"DragResizeOff",
                        false,
                        [](TFrameModel& m) {
                            m.TakeDragged({100, 50, 170, 40});
                        },
                        {100, 50, 170, 40},
                        {170, 40}},
        TFrameModelCase{"DragRightEdgeOn",
                        true,
                        [](TFrameModel& m) {
                            m.TakeDragged({100, 50, 600, 140});
                        },
                        {100, 50, 600, 200},
                        {150, 50}},
        // Turning the mode either way starts the frame again at the banner size, in place.
        TFrameModelCase{"TurnedOff",
                        true,
                        [](TFrameModel& m) { m.SetScaled(false); },
                        {100, 50, 150, 50},
                        {150, 50}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
