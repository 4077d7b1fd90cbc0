// Grid planning: steps, origins and the refusals.
#include "core/CutGeometry.h"
#include "core/BannerError.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

std::vector<QPoint> Origins(const TGridPlan& plan)
{
    std::vector<QPoint> origins;
    plan.ForEachOrigin([&](QPoint origin) { origins.push_back(origin); });
    return origins;
}

struct TGridCase {
    const char* Name;
    QSize Picture;
    QSize Banner;
    int Columns, Rows;
    int StepX, StepY;
    std::vector<QPoint> Origins;
    QPoint Single{120, 80}; // where a single column or row is put
};

void PrintTo(const TGridCase& c, std::ostream* os)
{
    *os << c.Name;
}

class GridPlan : public testing::TestWithParam<TGridCase> {};

TEST_P(GridPlan, StepsAndOriginsRowByRow)
{
    const TGridCase& c = GetParam();
    const TGridPlan plan = PlanGrid(c.Picture, c.Banner, c.Columns, c.Rows, c.Single);
    ASSERT_EQ(plan.Status, TGridPlan::TStatus::Ok);
    EXPECT_EQ(plan.StepX, c.StepX);
    EXPECT_EQ(plan.StepY, c.StepY);
    EXPECT_EQ(plan.Count(), qint64(c.Origins.size()));
    EXPECT_EQ(Origins(plan), c.Origins);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridPlan,
    testing::Values(
        // Every column but the first starts one pixel left of its multiple of the step.
        TGridCase{"ThreeByTwo",
                  {1000, 500},
                  {600, 200},
                  3,
                  2,
                  200,
                  300,
                  {{0, 0}, {199, 0}, {399, 0}, {0, 299}, {199, 299}, {399, 299}}},
        TGridCase{"PictureIsTheBanner",
                  {600, 200},
                  {600, 200},
                  2,
                  2,
                  0,
                  0,
                  {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        // (599 - 600) / 2 truncates toward zero: step 0, the grid is cut.
        TGridCase{"OnePixelNarrowThreeColumns",
                  {599, 200},
                  {600, 200},
                  3,
                  2,
                  0,
                  0,
                  {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        TGridCase{"StepOfOneLosesThePixelOnlyAfterTheFirst",
                  {7, 3},
                  {5, 3},
                  3,
                  2,
                  1,
                  0,
                  {{0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {1, 0}}},
        // 0 columns: (500 - 600) / -1 = 100, a valid step, but no column to cut.
        // A single row lies at the given y, a single column at the given x; the other
        // way the banners spread as ever.
        TGridCase{"SingleRowAtItsY",
                  {1000, 500},
                  {600, 200},
                  3,
                  1,
                  200,
                  0,
                  {{0, 80}, {199, 80}, {399, 80}}},
        TGridCase{
            "SingleColumnAtItsX", {1000, 500}, {600, 200}, 1, 2, 0, 300, {{120, 0}, {120, 299}}},
        TGridCase{"OneByOneIsOneBannerThere", {1000, 500}, {600, 200}, 1, 1, 0, 0, {{120, 80}}},
        // Without a step there is nothing too small: a banner wider than the picture
        // lies where it is put, white beyond the picture, as a cut does.
        TGridCase{"SingleColumnWiderThanThePicture",
                  {500, 500},
                  {600, 200},
                  1,
                  2,
                  0,
                  300,
                  {{-50, 0}, {-50, 299}},
                  {-50, 7}},
        TGridCase{"ZeroColumnsCutsNothing", {500, 500}, {600, 200}, 0, 3, 100, 150, {}},
        TGridCase{"NoPictureAndZeroCountsCutsNothing", {0, 0}, {600, 200}, 0, 0, 600, 200, {}}),
    [](const testing::TestParamInfo<TGridCase>& info) { return info.param.Name; });

TEST(GridPlan, NegativeStepMeansPictureTooSmall)
{
    struct {
        QSize Picture;
        int Columns, Rows;
    } const cases[] = {
        {{599, 200}, 2, 2},   // (599 - 600) / 1 = -1
        {{600, 199}, 2, 2},   // rows likewise
        {{0, 0}, 2, 2},       // no picture loaded
        {{1000, 500}, -1, 2}, // 400 / -2
    };
    for (const auto& c : cases) {
        const TGridPlan plan = PlanGrid(c.Picture, {600, 200}, c.Columns, c.Rows);
        EXPECT_EQ(plan.Status, TGridPlan::TStatus::PictureTooSmall)
            << c.Picture.width() << "x" << c.Picture.height() << " " << c.Columns << "x" << c.Rows;
        EXPECT_EQ(plan.Count(), 0);
    }
    EXPECT_STREQ(kPictureTooSmallMessage.Source, "画像サイズが小さいです");
}

// The note names what is short, room to step, whether the picture is smaller or larger;
// a single row or column has no step to repeat.
TEST(GridPlan, RepeatedBannersNoteNamesTheStepsThatAreZero)
{
    const QString across = QStringLiteral(
        "画像とバナーの幅の差が列数 − 1 より小さいため、横に並ぶバナーは同じ画像になります");
    const QString down = QStringLiteral(
        "画像とバナーの高さの差が行数 − 1 より小さいため、縦に並ぶバナーは同じ画像になります");
    const QString all = QStringLiteral("画像とバナーの幅・高さの差がそれぞれ列数 − 1、行数 − 1 "
                                       "より小さいため、すべてのバナーが同じ画像になります");
    const struct {
        QSize Picture; // for banners of 600 x 200
        int Columns, Rows;
        QString Note;
    } cases[] = {
        {{1000, 500}, 3, 2, {}},    {{601, 500}, 3, 2, across}, // one pixel larger than the banner
        {{599, 500}, 3, 2, across},                             // one pixel smaller
        {{1000, 201}, 3, 3, down},  {{601, 201}, 3, 3, all},
        {{601, 200}, 3, 1, across}, // a single row does not step down
        {{600, 201}, 1, 3, down},   {{600, 200}, 1, 1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RepeatedBannersNote(PlanGrid(c.Picture, {600, 200}, c.Columns, c.Rows)), c.Note)
            << c.Picture.width() << "x" << c.Picture.height() << " " << c.Columns << "x" << c.Rows;
}

TEST(GridPlan, BadBannerSizeIsRefusedWhenThereIsSomethingToCut)
{
    EXPECT_THROW(PlanGrid({1000, 500}, {0, 200}, 3, 2), EBannerError);
    EXPECT_THROW(PlanGrid({1000, 500}, {600, -5}, 3, 2), EBannerError);
    EXPECT_EQ(PlanGrid({1000, 500}, {0, 200}, 0, 2).Count(), 0);
}

TEST(GridPlan, ExtremeValuesStayDefined)
{
    // Counts at the ends of the int range: no overflow in count - 1 or in the products.
    const TGridPlan wide = PlanGrid({INT_MAX, 10}, {1, 10}, INT_MAX, 2);
    ASSERT_EQ(wide.Status, TGridPlan::TStatus::Ok);
    EXPECT_EQ(wide.StepX, 1);
    EXPECT_EQ(wide.Count(), qint64(INT_MAX) * 2);
    EXPECT_EQ(wide.Origin(qint64(INT_MAX) - 1), QPoint(INT_MAX - 2, 0));

    // 400 / (INT_MIN - 1) truncates to 0.
    const TGridPlan none = PlanGrid({1000, 500}, {600, 200}, INT_MIN, 2);
    EXPECT_EQ(none.Status, TGridPlan::TStatus::Ok);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(PlanGrid({0, 0}, {600, 200}, INT_MIN, INT_MIN).Count(), 0);
}

TEST(GridPlan, LargestGridOfTheBoxes)
{
    const TGridPlan plan = PlanGrid({6000, 4000}, {600, 200}, 999, 999);
    EXPECT_EQ(plan.StepX, 5);
    EXPECT_EQ(plan.StepY, 3);
    EXPECT_EQ(plan.Count(), 998001);
    // The last banner still starts inside the picture.
    EXPECT_EQ(plan.Origin(plan.Count() - 1), QPoint(5 * 998 - 1, 3 * 998 - 1));
}

} // namespace

namespace {

// Every cut, plain or scaled, takes its rectangle from CheckCut: any place whose last
// pixel is still an int, and no empty side.
TEST(CheckCut, TheRectangleOrTheRefusalOfEveryCut)
{
    struct TCase {
        const char* Name;
        QRect Rect;
        bool Taken;
    };
    const TCase cases[] = {
        {"inside", QRect(10, 20, 600, 200), true},
        {"before the origin", QRect(-700, -300, 600, 200), true},
        {"last pixel at the largest int", QRect(INT_MAX - 599, INT_MAX - 199, 600, 200), true},
        {"one pixel past it across", QRect(INT_MAX - 598, 0, 600, 200), false},
        {"one pixel past it down", QRect(0, INT_MAX - 198, 600, 200), false},
        {"width 0", QRect(0, 0, 0, 200), false},
        {"height negative", QRect(0, 0, 600, -1), false},
    };
    const QImage picture(40, 30, QImage::Format_RGB32);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QRect& r = c.Rect;
        if (c.Taken) {
            EXPECT_EQ(CheckCut(r.x(), r.y(), r.width(), r.height()), r);
            EXPECT_EQ(CutBanner(picture, r.x(), r.y(), r.width(), r.height()).Rect(), r);
            EXPECT_EQ(CutScaledBanner(picture, r, {60, 20}).Rect(), r);
        } else {
            EXPECT_THROW(CheckCut(r.x(), r.y(), r.width(), r.height()), EBannerError);
            EXPECT_THROW(CutBanner(picture, r.x(), r.y(), r.width(), r.height()), EBannerError);
            EXPECT_THROW(CutScaledBanner(picture, r, {60, 20}), EBannerError);
        }
    }
}

TEST(ScaledCut, AViewOfTheRegionAtTheBannerSizeOrARefusal)
{
    const QImage picture(400, 300, QImage::Format_RGB32);
    const TBanner scaled = CutScaledBanner(picture, QRect(-10, 20, 300, 100), {150, 50});
    EXPECT_EQ(scaled.Rect(), QRect(-10, 20, 300, 100));
    EXPECT_EQ(scaled.Size(), QSize(150, 50));
    EXPECT_TRUE(scaled.IsScaled());
    EXPECT_EQ(scaled.Source().cacheKey(), picture.cacheKey());
    EXPECT_FALSE(CutScaledBanner(picture, QRect(5, 5, 150, 50), {150, 50}).IsScaled());

    struct TRefused {
        const char* Name;
        QRect Region;
        QSize Size;
    };
    const TRefused refused[] = {
        {"banner width 0", QRect(0, 0, 300, 100), {0, 50}},
        {"banner height negative", QRect(0, 0, 300, 100), {150, -1}},
        {"region width 0", QRect(0, 0, 0, 100), {150, 50}},
        {"region height negative", QRect(0, 0, 300, -4), {150, 50}},
        {"region past the int range", QRect(INT_MAX - 10, 0, 300, 100), {150, 50}},
    };
    for (const TRefused& c : refused) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(CutScaledBanner(picture, c.Region, c.Size), EBannerError);
    }
}

} // namespace
