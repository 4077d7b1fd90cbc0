#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "core/BannerError.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "gui/windows/Form2.h"
#include "tests/core/PixelHelpers.h"
#include "tests/gui/AppFixture.h"

#include <QCursor>
#include <QTemporaryDir>
#include <functional>
#include <set>

namespace {

const QString kClearQuestion = QStringLiteral("登録した画像をクリアしますか？");
const QString kGridQuestion = QStringLiteral("格子状に区切って画像登録をします");
const QString kTooSmall = QStringLiteral("画像サイズが小さいです");

class Banners : public AppFixture {
protected:
    // Puts the frame over picture point (x, y) of the scrolled view and clicks a cut button.
    void CutAt(int x, int y, bool store)
    {
        form1->Frame().SetFramePictureRect(
            QRect(QPoint(x, y), form1->Frame().FramePictureRect().size()));
        (store ? form1->ToolButton3 : form1->ToolButton2)->click();
    }

    void SetBannerSize(int width, int height)
    {
        form1->SpinEdit1->SetValue(width);
        form1->SpinEdit2->SetValue(height);
    }

    std::vector<QRect> StoredRects() const
    {
        std::vector<QRect> rects;
        for (const TBanner& banner : form1->Banners())
            rects.push_back(banner.Rect());
        return rects;
    }

    const TBanner& Shown() const { return form1->Commands().CurrentBanner(); }

    bool NavigationEnabled() const
    {
        const bool box = form1->SpinEdit5->isEnabled();
        EXPECT_EQ(form1->tbDecPhotoNo->isEnabled(), box);
        EXPECT_EQ(form1->tbIncPhotoNo->isEnabled(), box);
        return box;
    }
};

TEST_F(Banners, CutTakesScrollPlusFramePositionAndTheSizeFromTheBoxes)
{
    Load(CoordinatePicture(1400, 500));
    form1->ScrollBox1->SetHorzPosition(200);
    form1->ScrollBox1->SetVertPosition(100);
    ASSERT_EQ(form1->ScrollBox1->HorzPosition(), 200);
    ASSERT_EQ(form1->ScrollBox1->VertPosition(), 100);
    form1->Frame().SetFramePictureRect(
        QRect(QPoint(210, 105), form1->Frame().FramePictureRect().size()));
    SetBannerSize(300, 120);
    form1->ToolButton3->click();

    ASSERT_EQ(StoredRects(), std::vector<QRect>{QRect(210, 105, 300, 120)});
    const QImage pixels = form1->Banners().At(0).ToImage();
    EXPECT_EQ(pixels.pixel(0, 0), PictureColorAt(210, 105));
    EXPECT_EQ(pixels.pixel(299, 119), PictureColorAt(509, 224));
    EXPECT_EQ(Shown().Rect(), QRect(210, 105, 300, 120));
    EXPECT_TRUE(form3->isVisible());
    EXPECT_EQ(form3->size(), QSize(300, 120));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(Banners, PartsOutsideThePictureAreWhite)
{
    // Before any picture: a white banner of the banner size, shown but not stored.
    form1->ToolButton2->click();
    QImage blank(600, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(Shown().ToImage(), blank);
    EXPECT_EQ(form1->Banners().Count(), 0);
    EXPECT_EQ(form1->SpinEdit5->Value(), 1);
    EXPECT_FALSE(NavigationEnabled());

    Load(CoordinatePicture(100, 80));
    form1->CutBanner(-10, -5, 130, 100, true);
    const QImage pixels = form1->Banners().At(0).ToImage();
    ASSERT_EQ(pixels.size(), QSize(130, 100));
    struct Sample {
        QPoint at;
        QRgb expected;
    };
    const Sample samples[] = {
        {{0, 0}, kWhite},
        {{9, 50}, kWhite},
        {{50, 4}, kWhite},
        {{10, 5}, PictureColorAt(0, 0)},
        {{109, 84}, PictureColorAt(99, 79)},
        {{110, 50}, kWhite},
        {{50, 85}, kWhite},
        {{129, 99}, kWhite},
    };
    for (const Sample& s : samples)
        EXPECT_EQ(pixels.pixel(s.at), s.expected) << s.at.x() << ", " << s.at.y();
}

// Three stored banners, browsed by previous, next and number, then a cut that is not stored.
TEST_F(Banners, NavigationFollowsTheStoreAndStopsAtBothEnds)
{
    Load(CoordinatePicture(1000, 500));
    const QRect first(0, 0, 600, 200);
    const QRect second(100, 50, 600, 200);
    const QRect third(300, 250, 600, 200);
    const QRect unstored(50, 60, 300, 100);
    auto previous = [&] { form1->tbDecPhotoNo->click(); };
    auto next = [&] { form1->tbIncPhotoNo->click(); };

    struct Step {
        const char* what;
        std::function<void()> act;
        int stored;
        int box;
        QRect shown;
    };
    const Step steps[] = {
        {"store the first", [&] { CutAt(0, 0, true); }, 1, 1, first},
        {"store the second", [&] { CutAt(100, 50, true); }, 2, 2, second},
        {"store the third", [&] { CutAt(300, 250, true); }, 3, 3, third},
        {"next at the last", next, 3, 3, third},
        {"previous", previous, 3, 2, second},
        {"previous", previous, 3, 1, first},
        {"previous at the first", previous, 3, 1, first},
        {"next", next, 3, 2, second},
        {"typed number", [&] { form1->SpinEdit5->SetText(QStringLiteral("1")); }, 3, 1, first},
        {"unstored cut at its own size while 1 of 3 is shown",
         [&] {
             SetBannerSize(300, 100);
             CutAt(50, 60, false);
         },
         3, 3, unstored},
        {"next at the last leaves the unstored cut", next, 3, 3, unstored},
        {"previous", previous, 3, 2, second},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(form1->Banners().Count(), step.stored);
        EXPECT_EQ(form1->SpinEdit5->MinValue(), 1);
        EXPECT_EQ(form1->SpinEdit5->MaxValue(), step.stored);
        EXPECT_EQ(form1->SpinEdit5->Value(), step.box);
        EXPECT_EQ(NavigationEnabled(), step.stored > 1);
        EXPECT_EQ(Shown().Rect(), step.shown);
        EXPECT_EQ(form3->size(), step.shown.size());
        EXPECT_TRUE(form3->isVisible());
    }
    EXPECT_EQ(StoredRects(), (std::vector<QRect>{first, second, third}));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(Banners, GridIsCutRowByRowAfterTheStoredBanners)
{
    Load(CoordinatePicture(1000, 500));
    CutAt(5, 7, true);
    form1->SpinEdit3->SetValue(3);
    form1->SpinEdit4->SetValue(2);

    Answers = {TModalResult::No};
    form1->ToolButton6->click();
    EXPECT_EQ(form1->Banners().Count(), 1);

    // The navigation is set once, to the final count, under the busy cursor.
    QStringList numbersSet;
    bool busy = true;
    QObject watcher;
    QObject::connect(form1->SpinEdit5, &TSpinEdit::OnChange, &watcher, [&] {
        numbersSet << form1->SpinEdit5->Text();
        const QCursor* cursor = QApplication::overrideCursor();
        busy = busy && cursor && cursor->shape() == Qt::WaitCursor;
    });
    form1->ToolButton6->click();
    EXPECT_EQ(numbersSet, QStringList{QStringLiteral("7")});
    EXPECT_TRUE(busy);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Kind, TMessageKind::Confirmation);
    EXPECT_EQ(Boxes[1].Text, kGridQuestion);
    // Steps 400 / 2 = 200 and 300 / 1 = 300; all but the first column and row one pixel back.
    const std::vector<QRect> expected = {
        QRect(5, 7, 600, 200),     QRect(0, 0, 600, 200),   QRect(199, 0, 600, 200),
        QRect(399, 0, 600, 200),   QRect(0, 299, 600, 200), QRect(199, 299, 600, 200),
        QRect(399, 299, 600, 200),
    };
    EXPECT_EQ(StoredRects(), expected);
    EXPECT_EQ(form1->Banners().At(6).ToImage().pixel(0, 0), PictureColorAt(399, 299));
    EXPECT_EQ(form1->SpinEdit5->Value(), 7);
    EXPECT_EQ(Shown().Rect(), expected.back());
    EXPECT_TRUE(NavigationEnabled());

    // Asked to clear first, the grid replaces the store.
    form1->CutGrid(true);
    EXPECT_EQ(StoredRects(), std::vector<QRect>(expected.begin() + 1, expected.end()));
    EXPECT_EQ(form1->SpinEdit5->Value(), 6);
}

TEST_F(Banners, GridStepsTruncateTowardZeroAndANegativeStepCutsNothing)
{
    struct Case {
        const char* what;
        QSize picture; // empty: no picture loaded
        int columns;
        int rows;
        int banners; // 0 with the "too small" message
    };
    const Case cases[] = {
        {"no picture loaded", {}, 2, 2, 0},
        {"picture exactly the banner size", {600, 200}, 2, 2, 4},
        {"one pixel narrower, 3 columns: (-1) / 2 = 0", {599, 200}, 3, 2, 6},
        {"one pixel narrower, 2 columns: -1", {599, 200}, 2, 2, 0},
        {"one pixel lower, 2 rows", {600, 199}, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.picture.isEmpty())
            Load(CoordinatePicture(c.picture.width(), c.picture.height()));
        Boxes.clear();
        form1->SpinEdit3->SetValue(c.columns);
        form1->SpinEdit4->SetValue(c.rows);
        form1->ToolButton6->click();

        EXPECT_EQ(form1->Banners().Count(), c.banners);
        for (const QRect& rect : StoredRects())
            EXPECT_EQ(rect, QRect(0, 0, 600, 200));
        if (c.banners == 0) {
            ASSERT_EQ(Boxes.size(), 2u);
            EXPECT_EQ(Boxes[1].Kind, TMessageKind::Plain);
            EXPECT_EQ(Boxes[1].Text, kTooSmall);
            EXPECT_FALSE(form3->isVisible());
        } else {
            EXPECT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(form1->SpinEdit5->Value(), c.banners);
        }
        if (c.picture.width() == 599 && c.banners > 0) {
            // The column beyond the picture is white.
            const QImage pixels = form1->Banners().At(0).ToImage();
            EXPECT_EQ(pixels.pixel(599, 100), kWhite);
            EXPECT_EQ(pixels.pixel(598, 100), PictureColorAt(598, 100));
        }
    }
}

// A step of 0 repeats banners: the question says which, before anything is cut.
TEST_F(Banners, GridQuestionSaysWhichBannersRepeat)
{
    const struct {
        const char* what;
        QSize picture; // for 3 x 2 banners of 600 x 200
        const char* note;
    } cases[] = {
        {"steps 200 and 300", {1000, 500}, nullptr},
        {"row step 0",
         {599, 500},
         "画像とバナーの幅の差が列数 − 1 より小さいため、横に並ぶバナーは同じ画像になります"},
        {"column step 0",
         {1000, 200},
         "画像とバナーの高さの差が行数 − 1 より小さいため、縦に並ぶバナーは同じ画像になります"},
        {"both steps 0",
         {601, 200},
         "画像とバナーの幅・高さの差がそれぞれ列数 − 1、行数 − 1 "
         "より小さいため、すべてのバナーが同じ画像になります"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(CoordinatePicture(c.picture.width(), c.picture.height()));
        form1->SpinEdit3->SetValue(3);
        form1->SpinEdit4->SetValue(2);
        Boxes.clear();
        Answers = {TModalResult::No};
        form1->ToolButton6->click();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Kind, TMessageKind::Confirmation);
        EXPECT_EQ(Boxes[0].Text,
                  c.note ? kGridQuestion + QStringLiteral("\r\n\r\n") + QString::fromUtf8(c.note)
                         : kGridQuestion);
        EXPECT_EQ(form1->Banners().Count(), 0);
    }
}

// A single row or column lies where the frame is; the other way the grid spreads as ever.
TEST_F(Banners, GridOfOneRowOrColumnLiesWhereTheFrameIs)
{
    const struct {
        int columns, rows;
        std::vector<QRect> rects; // banners of 600 x 200 from a 1000 x 500 picture
    } cases[] = {
        {3, 1, {{0, 80, 600, 200}, {199, 80, 600, 200}, {399, 80, 600, 200}}},
        {1, 2, {{120, 0, 600, 200}, {120, 299, 600, 200}}},
        {1, 1, {{120, 80, 600, 200}}},
    };
    Load(CoordinatePicture(1000, 500));
    form1->Frame().SetFramePictureRect(
        QRect(QPoint(120, 80), form1->Frame().FramePictureRect().size()));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        const std::size_t before = StoredRects().size();
        // The boxes take 1 as a value of their own, not only as typed text.
        form1->SpinEdit3->SetValue(c.columns);
        form1->SpinEdit4->SetValue(c.rows);
        ASSERT_EQ(form1->SpinEdit3->Value(), c.columns);
        ASSERT_EQ(form1->SpinEdit4->Value(), c.rows);
        Boxes.clear();
        form1->ToolButton6->click();
        EXPECT_EQ(Boxes.size(), 1u); // the question only
        const std::vector<QRect> all = StoredRects();
        EXPECT_EQ(std::vector<QRect>(all.begin() + std::ptrdiff_t(before), all.end()), c.rects);
    }
}

TEST_F(Banners, BannerSizeOfZeroOrLessIsRefusedWithNothingHalfDone)
{
    Load(CoordinatePicture(1000, 500));
    CutAt(20, 30, true);
    CutAt(40, 50, true);
    const QSize sizes[] = {{0, 200}, {600, 0}, {-5, 200}, {600, -1}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        SetBannerSize(size.width(), size.height());
        for (TToolButton* button : {form1->ToolButton2, form1->ToolButton3, form1->ToolButton6}) {
            Boxes.clear();
            button->click();
            ASSERT_FALSE(Boxes.empty());
            EXPECT_EQ(Boxes.back().Kind, TMessageKind::Error);
            EXPECT_FALSE(Boxes.back().Text.isEmpty());
            EXPECT_EQ(form1->Banners().Count(), 2);
            EXPECT_EQ(form1->SpinEdit5->Value(), 2);
            EXPECT_EQ(Shown().Rect(), QRect(40, 50, 600, 200));
        }
    }
}

TEST_F(Banners, RandomPicksMatchTheBoxAndRepeatAtEveryStart)
{
    auto run = [&] {
        // With nothing stored a pick shows nothing and says nothing.
        form1->ToolButton15->click();
        EXPECT_FALSE(form3->isVisible());
        EXPECT_TRUE(Boxes.empty());

        Load(CoordinatePicture(1000, 500));
        for (int i = 0; i < 5; ++i)
            CutAt(i * 50, i * 40, true);
        std::vector<int> picks;
        for (int i = 0; i < 40; ++i) {
            form1->ToolButton15->click();
            const int number = form1->SpinEdit5->Value();
            picks.push_back(number);
            EXPECT_EQ(Shown().Rect(), form1->Banners().At(number - 1).Rect());
        }
        return picks;
    };
    const std::vector<int> first = run();
    EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{1, 2, 3, 4, 5}));

    RestartWindows();
    EXPECT_EQ(run(), first);

    // A pick that leaves the box's number as it was still shows that banner, here in
    // place of an unstored cut.
    form1->ToolButton14->click();
    CutAt(10, 10, true);
    CutAt(200, 100, false);
    form1->ToolButton15->click();
    EXPECT_EQ(form1->SpinEdit5->Value(), 1);
    EXPECT_EQ(Shown().Rect(), QRect(10, 10, 600, 200));
}

TEST_F(Banners, ClearAsksFirstThenEmptiesAndHidesTheDisplay)
{
    Load(CoordinatePicture(1000, 500));
    for (int i = 0; i < 3; ++i)
        CutAt(i * 100, i * 100, true);

    Answers = {TModalResult::No, TModalResult::Cancel};
    form1->ToolButton14->click();
    form1->ToolButton14->click();
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Kind, TMessageKind::Confirmation);
    EXPECT_EQ(Boxes[0].Text, kClearQuestion);
    EXPECT_EQ(form1->Banners().Count(), 3);
    EXPECT_EQ(form1->SpinEdit5->Value(), 3);
    EXPECT_TRUE(NavigationEnabled());
    EXPECT_TRUE(form3->isVisible());

    form1->ToolButton14->click();
    EXPECT_EQ(form1->Banners().Count(), 0);
    EXPECT_EQ(form1->SpinEdit5->Value(), 1);
    EXPECT_FALSE(NavigationEnabled());
    EXPECT_FALSE(form3->isVisible());
    EXPECT_TRUE(Shown().IsEmpty());

    // The show command brings the display back, empty.
    form1->ToolButton9->click();
    EXPECT_TRUE(form3->isVisible());
    EXPECT_TRUE(Shown().IsEmpty());
    // Storing starts again from number 1.
    CutAt(10, 10, true);
    EXPECT_EQ(StoredRects(), std::vector<QRect>{QRect(10, 10, 600, 200)});
    EXPECT_EQ(form1->SpinEdit5->Value(), 1);
}

TEST_F(Banners, FrameColourDialogStartsFromTheLastColourChosen)
{
    std::vector<QColor> offered;
    std::vector<std::pair<bool, QColor>> answers = {{true, Qt::red}, {false, Qt::blue}};
    TColorDialog::SetHook([&](TColorDialog& dialog) {
        offered.push_back(dialog.Color);
        const auto [confirmed, colour] = answers[offered.size() - 1];
        if (confirmed)
            dialog.Color = colour;
        return confirmed;
    });
    form1->ToolButton13->click();
    EXPECT_EQ(form1->TrackBox1->TrackColor(), QColor(Qt::red));
    form1->ToolButton13->click();
    TColorDialog::SetHook({});
    EXPECT_EQ(offered, (std::vector<QColor>{Qt::black, Qt::red}));
    EXPECT_EQ(form1->TrackBox1->TrackColor(), QColor(Qt::red));
}

} // namespace
