#include "controls/SpinEdit.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "gui/windows/Form2.h"
#include "tests/core/PixelHelpers.h"
#include "tests/gui/AppFixture.h"

#include <QAction>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <functional>

namespace {

class Preview : public AppFixture {
protected:
    static QImage WhiteImage(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
};

TEST_F(Preview, CreatedHiddenBetweenTheOtherWindowsWithItsToolBarAndPages)
{
    TForm2& f = *form2;
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.objectName(), QStringLiteral("Form2"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Form2"));
    EXPECT_EQ(f.size(), QSize(650, 394));

    // The tool bar, left to right: previous, number, next, a separator, stack.
    const QList<QAction*> items = f.ToolBar1->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(f.ToolBar1->widgetForAction(items[0]), f.ToolButton1);
    EXPECT_EQ(f.ToolBar1->widgetForAction(items[1]), f.SpinEdit1);
    EXPECT_EQ(f.ToolBar1->widgetForAction(items[2]), f.ToolButton2);
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(f.ToolBar1->widgetForAction(items[4]), f.ToolButton4);
    struct Expected {
        TToolButton* button;
        int tag;
    };
    for (const Expected& e :
         {Expected{f.ToolButton1, -1}, Expected{f.ToolButton2, 1}, Expected{f.ToolButton4, 0}}) {
        SCOPED_TRACE(e.button->objectName().toStdString());
        EXPECT_EQ(e.button->Tag(), e.tag);
        EXPECT_FALSE(e.button->icon().isNull());
        EXPECT_TRUE(e.button->toolTip().isEmpty());
    }
    EXPECT_EQ(f.SpinEdit1->MinValue(), 1);
    EXPECT_EQ(f.SpinEdit1->MaxValue(), 99);
    EXPECT_EQ(f.SpinEdit1->Value(), 1);

    ASSERT_EQ(f.PageControl1->count(), 2);
    EXPECT_EQ(f.PageControl1->tabText(0), QStringLiteral("TabSheet1"));
    EXPECT_EQ(f.PageControl1->tabText(1), QStringLiteral("TabSheet2"));
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    EXPECT_TRUE(f.PageControl1->documentMode());
    EXPECT_TRUE(f.TabSheet1->isAncestorOf(f.Image1));
    EXPECT_TRUE(f.TabSheet2->isAncestorOf(f.Image2));
    EXPECT_TRUE(f.ScrollBox1->isAncestorOf(f.Image2));
    EXPECT_TRUE(f.StatusBar1->currentMessage().isEmpty());
    EXPECT_TRUE(f.StackBitmap().isNull());
}

TEST_F(Preview, BoundsAreStoredAndRestoredLikeTheOtherWindows)
{
    form2->setGeometry(210, 120, 500, 300);
    ASSERT_TRUE(form1->close());
    RestartWindows();
    EXPECT_EQ(form2->geometry(), QRect(210, 120, 500, 300));
    EXPECT_FALSE(form2->isVisible());
}

TEST_F(Preview, StackedViewPutsTheBannersUnderEachOtherWithGaps)
{
    Load(CoordinatePicture(700, 500));
    const QRect rects[] = {{0, 0, 600, 200}, {50, 210, 400, 100}, {100, 320, 600, 150}};
    for (const QRect& r : rects)
        form1->CutBanner(r.x(), r.y(), r.width(), r.height(), true);
    form2->ToolButton4->click();

    const QImage stack = form2->StackBitmap();
    ASSERT_EQ(stack.size(), QSize(600, 490));
    EXPECT_EQ(form2->ScrollBox1->HorzRange(), 600);
    EXPECT_EQ(form2->ScrollBox1->VertRange(), 490);
    const int tops[] = {0, 220, 340};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TBanner& banner = form1->Banners().At(i);
        EXPECT_EQ(stack.copy(QRect(QPoint(0, tops[i]), banner.Size())), banner.ToImage());
    }
    // The gaps and the area right of the narrower banner are white on a first build.
    EXPECT_EQ(stack.copy(0, 200, 600, 20), WhiteImage(600, 20));
    EXPECT_EQ(stack.copy(0, 320, 600, 20), WhiteImage(600, 20));
    EXPECT_EQ(stack.copy(400, 220, 200, 100), WhiteImage(200, 100));
    EXPECT_EQ(form2->Image2->Picture().ToImage(), stack);
    EXPECT_EQ(form2->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(Boxes.empty());

    form2->BuildStackedView();
    EXPECT_EQ(form2->StackBitmap(), stack);
    EXPECT_EQ(form2->Image2->Picture().ToImage(), stack);
}

TEST_F(Preview, StackOfOneBannerHasNoGapAndAnEmptyStoreGivesNothing)
{
    Load(CoordinatePicture(700, 500));
    form1->CutBanner(10, 20, 300, 120, true);
    form2->BuildStackedView();
    EXPECT_EQ(form2->StackBitmap(), form1->Banners().At(0).ToImage());
    EXPECT_EQ(form2->ScrollBox1->HorzRange(), 300);
    EXPECT_EQ(form2->ScrollBox1->VertRange(), 120);

    form1->ToolButton14->click(); // clear, answered Yes
    form2->BuildStackedView();
    EXPECT_TRUE(form2->StackBitmap().isNull());
    EXPECT_EQ(form2->ScrollBox1->HorzRange(), 0);
    EXPECT_EQ(form2->ScrollBox1->VertRange(), 0);
    EXPECT_TRUE(form2->Image2->Picture().IsEmpty());
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(Preview, NumberBoxShowsTheStoredBannerAndANumberBeyondTheStoreFails)
{
    auto previous = [&] { form2->ToolButton1->click(); };
    auto next = [&] { form2->ToolButton2->click(); };
    auto set = [&](int number) { return [&, number] { form2->SpinEdit1->SetValue(number); }; };
    auto indexError = [](int index) {
        return QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index);
    };

    // With nothing stored, every number fails.
    next();
    previous();
    EXPECT_EQ(ErrorTexts(), (std::vector<QString>{indexError(1), indexError(0)}));
    EXPECT_TRUE(form2->Image1->Picture().IsEmpty());

    Load(CoordinatePicture(700, 500));
    const QRect rects[] = {{0, 0, 600, 200}, {50, 210, 400, 100}, {100, 320, 600, 150}};
    for (const QRect& r : rects)
        form1->CutBanner(r.x(), r.y(), r.width(), r.height(), true);

    struct Step {
        const char* what;
        std::function<void()> act;
        int box;
        QRect shown;
        QString error; // empty: no error box
    };
    const Step steps[] = {
        {"number 2", set(2), 2, rects[1], {}},
        {"next", next, 3, rects[2], {}},
        {"next beyond the store", next, 4, rects[2], indexError(3)},
        {"previous", previous, 3, rects[2], {}},
        {"number 1", set(1), 1, rects[0], {}},
        {"previous at 1", previous, 1, rects[0], {}},
        {"number 99", set(99), 99, rects[0], indexError(98)},
        {"next at 99", next, 99, rects[0], {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Boxes.clear();
        step.act();
        EXPECT_EQ(form2->SpinEdit1->Value(), step.box);
        EXPECT_EQ(form2->Image1->Picture().Rect(), step.shown);
        if (step.error.isEmpty())
            EXPECT_TRUE(Boxes.empty());
        else
            EXPECT_EQ(ErrorTexts(), std::vector<QString>{step.error});
    }
    // The preview only reads the store.
    EXPECT_EQ(form1->Banners().Count(), 3);
}

} // namespace
