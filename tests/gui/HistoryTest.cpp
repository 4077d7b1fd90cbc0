// Undo and redo in the main window: frame drags, nudges, size changes and the scaled
// mode as steps; cuts, grids and clears of the store taken back with their banners.
#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "controls/TrackGeometry.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "gui/views/StatusLine.h"
#include "gui/windows/OverviewForm.h"
#include "tests/gui/AppFixture.h"
#include "tests/gui/MouseEvents.h"

#include <QAction>
#include <QMouseEvent>
#include <QTest>

namespace {

QImage Gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, (x / 256 + y / 256) & 255));
    return image;
}

class History : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QApplication::setActiveWindow(form1.get());
        Load(Gradient({2000, 1200}));
    }

    // A drag of the frame from a point inside it, through the moves given, in the
    // frame's coordinates of each moment (as the mouse events come). With Shift held, so
    // that no move snaps the frame away from where the pointer takes it.
    void Drag(QPoint from, const std::vector<QPoint>& moves)
    {
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        SendMouse(form1->TrackBox1, QEvent::MouseButtonPress, from, Qt::LeftButton, shift);
        for (QPoint to : moves)
            SendMouse(form1->TrackBox1, QEvent::MouseMove, to, Qt::LeftButton, shift);
        SendMouse(form1->TrackBox1, QEvent::MouseButtonRelease, moves.back(), Qt::NoButton, shift);
    }

    // The keys go to the active window: the display window once a cut showed it (its
    // keys work too), else the main window, which a window manager activates again when the
    // display window hides (the offscreen platform leaves no window active then).
    QWidget* KeyTarget() const
    {
        if (!QApplication::activeWindow())
            QApplication::setActiveWindow(form1.get());
        return QApplication::activeWindow() == form3.get() ? static_cast<QWidget*>(form3.get())
                                                           : form1->ScrollBox1;
    }
    void UndoKey() { QTest::keyClick(KeyTarget(), Qt::Key_Z, Qt::ControlModifier); }
    void RedoKey(Qt::Key key = Qt::Key_Z)
    {
        QTest::keyClick(KeyTarget(), key,
                        key == Qt::Key_Z ? Qt::ControlModifier | Qt::ShiftModifier
                                         : Qt::ControlModifier);
    }

    QRect Frame() const { return form1->Frame().FramePictureRect(); }
    QSize Boxes() const { return {form1->SpinEdit1->Value(), form1->SpinEdit2->Value()}; }
    bool CanUndo() const { return form1->UndoCommand->isEnabled(); }
    bool CanRedo() const { return form1->RedoCommand->isEnabled(); }

    std::vector<QRect> StoredRects() const
    {
        std::vector<QRect> rects;
        for (const TBanner& banner : Store)
            rects.push_back(banner.Rect());
        return rects;
    }

    void StoreCut() { form1->ToolButton3->click(); }
};

TEST_F(History, ADragIsOneStepUndoneAndRedoneByTheKeys)
{
    const QRect start = Frame();
    const QString shownAtStart = form1->StatusLine1->FrameText();
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(CanRedo());
    Drag({100, 50}, {{120, 60}, {130, 80}}); // each move from the frame's new place
    const QRect dragged = Frame();
    ASSERT_EQ(dragged.topLeft(), start.topLeft() + QPoint(50, 40));
    EXPECT_EQ(form1->Recorder().History().UndoCount(), 1);
    EXPECT_TRUE(CanUndo());

    UndoKey();
    EXPECT_EQ(Frame(), start);
    EXPECT_FALSE(CanUndo());
    EXPECT_TRUE(CanRedo());
    EXPECT_EQ(form1->StatusLine1->FrameText(), shownAtStart);
    for (Qt::Key key : {Qt::Key_Z, Qt::Key_Y}) {
        RedoKey(key);
        EXPECT_EQ(Frame(), dragged) << key;
        EXPECT_NE(form1->StatusLine1->FrameText(), shownAtStart);
        UndoKey();
        EXPECT_EQ(form1->StatusLine1->FrameText(), shownAtStart);
    }
    // A click on the frame without moving it is no step.
    Drag({100, 50}, {{100, 50}});
    EXPECT_FALSE(CanUndo());
}

TEST_F(History, AResizeByAHandleTheOverviewAndFindingTheFrameAreStepsToo)
{
    const QRect start = Frame();
    // A resize drag by the bottom-right handle: the frame and the boxes in one step.
    const QPoint handle = TrackGeometry::HandleSquare(4, start.width(), start.height()).center();
    SendMouse(form1->TrackBox1, QEvent::MouseMove, handle, Qt::NoButton); // the pointer comes
    Drag(handle, {handle + QPoint(40, 20)});
    const QRect resized = Frame();
    ASSERT_NE(resized.size(), start.size());
    ASSERT_EQ(Boxes(), resized.size());

    // A drag of the frame's outline in the overview.
    form1->tbOverview->click();
    TOverviewView* overview = form1->Overview()->View;
    const QPoint press = overview->FrameOverviewRect().center();
    SendMouse(overview, QEvent::MouseButtonPress, press, Qt::LeftButton);
    SendMouse(overview, QEvent::MouseMove, press + QPoint(5, 3), Qt::LeftButton);
    SendMouse(overview, QEvent::MouseMove, press + QPoint(10, 6), Qt::LeftButton);
    SendMouse(overview, QEvent::MouseButtonRelease, press + QPoint(10, 6), Qt::NoButton);
    const QRect moved = Frame();
    ASSERT_NE(moved, resized);

    // A frame left beyond the picture is brought into the view. Placed from code, not
    // by a step, it is where the find step starts.
    const QRect lost(QPoint(-5000, 100), resized.size());
    form1->Frame().SetFramePictureRect(lost);
    form1->tbFindFrame->click();
    ASSERT_NE(Frame(), lost);
    EXPECT_EQ(form1->Recorder().History().UndoCount(), 3);

    for (const QRect& frame : {lost, resized, start}) {
        UndoKey();
        EXPECT_EQ(Frame(), frame);
        EXPECT_EQ(Boxes(), frame.size());
    }
    RedoKey();
    EXPECT_EQ(Frame(), resized);
}

TEST_F(History, NudgesInARowAreOneStepAndANewStepDropsTheRedoBranch)
{
    const QRect start = Frame();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(form1->ScrollBox1, Qt::Key_Right);
    QTest::keyClick(form1->ScrollBox1, Qt::Key_Down, Qt::ShiftModifier);
    const QRect nudged = Frame();
    ASSERT_EQ(nudged.topLeft(), start.topLeft() + QPoint(5, 10));
    EXPECT_EQ(form1->Recorder().History().UndoCount(), 1);

    form1->Image1DblClick(); // to the visible top-left corner: a step of its own
    const QRect corner = Frame();
    ASSERT_NE(corner, nudged);
    QTest::keyClick(form1->ScrollBox1, Qt::Key_Left);
    EXPECT_EQ(form1->Recorder().History().UndoCount(), 3);

    UndoKey();
    UndoKey();
    EXPECT_EQ(Frame(), nudged);
    EXPECT_TRUE(CanRedo());
    // A new step after undoing drops what was undone.
    QTest::keyClick(form1->ScrollBox1, Qt::Key_Up);
    EXPECT_FALSE(CanRedo());
    RedoKey();
    EXPECT_EQ(Frame(), nudged.translated(0, -1));
    UndoKey();
    UndoKey();
    EXPECT_EQ(Frame(), start);
    EXPECT_FALSE(CanUndo());
}

TEST_F(History, SizeChangesAndTheScaledModeAreSteps)
{
    const QRect start = Frame();
    ASSERT_EQ(Boxes(), QSize(600, 200));
    // Typing a width: every keystroke changes the box, and the edit is one step.
    form1->SpinEdit1->SetText(QStringLiteral("3"));
    form1->SpinEdit1->SetText(QStringLiteral("30"));
    form1->SpinEdit1->SetText(QStringLiteral("300"));
    EXPECT_EQ(Frame().size(), QSize(300, 200));
    form1->SetBannerSize(728, 90); // as a size preset sets it
    form1->SetScaledFrame(true);
    EXPECT_EQ(form1->Recorder().History().UndoCount(), 3);

    const struct {
        QSize boxes;
        bool scaled;
    } undone[] = {{{728, 90}, false}, {{300, 200}, false}, {{600, 200}, false}};
    for (const auto& state : undone) {
        UndoKey();
        EXPECT_EQ(Boxes(), state.boxes);
        EXPECT_EQ(Frame().size(), state.boxes);
        EXPECT_EQ(Frame().topLeft(), start.topLeft());
        EXPECT_EQ(form1->Frame().Scaled(), state.scaled);
    }
    EXPECT_FALSE(CanUndo());
    RedoKey();
    RedoKey();
    RedoKey();
    EXPECT_EQ(Boxes(), QSize(728, 90));
    EXPECT_TRUE(form1->Frame().Scaled());
    EXPECT_FALSE(CanRedo());
}

TEST_F(History, StoreStepsBringBackTheSameBannersAndTheDisplayFollows)
{
    StoreCut();
    QTest::keyClick(form1->ScrollBox1, Qt::Key_Right);
    StoreCut();
    form1->CutGrid(false);      // 2 x 2
    form1->ToolButton14Click(); // answered Yes
    ASSERT_EQ(Store.Count(), 0);
    ASSERT_FALSE(form3->isVisible());
    // The clear comes back: the six banners, as views of the same picture.
    UndoKey();
    ASSERT_EQ(Store.Count(), 6);
    const std::vector<QRect> six = StoredRects();
    for (const TBanner& banner : Store)
        EXPECT_TRUE(banner.Source().cacheKey() == form1->SourceBitmap().cacheKey());
    EXPECT_TRUE(form3->isVisible());
    EXPECT_EQ(form1->Commands().CurrentBanner().Rect(), six.back());
    EXPECT_EQ(form1->SpinEdit5->Value(), 6);
    EXPECT_TRUE(form1->StatusLine1->CountText().contains(u'6'));

    UndoKey(); // the grid, as one step
    EXPECT_EQ(StoredRects(), std::vector<QRect>(six.begin(), six.begin() + 2));
    EXPECT_EQ(form1->Commands().CurrentBanner().Rect(), six[1]);
    UndoKey(); // the nudge
    UndoKey(); // the second cut
    EXPECT_EQ(StoredRects(), std::vector<QRect>(six.begin(), six.begin() + 1));
    UndoKey(); // the first cut
    EXPECT_EQ(Store.Count(), 0);
    EXPECT_FALSE(form3->isVisible());
    EXPECT_TRUE(form1->Commands().CurrentBanner().IsEmpty());
    EXPECT_FALSE(CanUndo());

    for (int i = 0; i < 4; ++i)
        RedoKey();
    EXPECT_EQ(StoredRects(), six);
    EXPECT_TRUE(form3->isVisible());
    RedoKey(); // the clear again
    EXPECT_EQ(Store.Count(), 0);
    EXPECT_FALSE(form3->isVisible());
    EXPECT_FALSE(CanRedo());
}

TEST_F(History, AGridThatClearsFirstIsOneStepAndUnsavedBannersFollowTheStore)
{
    StoreCut();
    StoreCut();
    const std::vector<QRect> two = StoredRects();
    EXPECT_EQ(form1->UnsavedBannerCount(), 2);
    form1->CutGrid(true);
    ASSERT_EQ(Store.Count(), 4);
    UndoKey();
    EXPECT_EQ(StoredRects(), two);
    EXPECT_EQ(form1->UnsavedBannerCount(), 2);
    UndoKey();
    EXPECT_EQ(form1->UnsavedBannerCount(), 1);
    RedoKey();
    RedoKey();
    EXPECT_EQ(Store.Count(), 4);
    EXPECT_EQ(form1->UnsavedBannerCount(), 4);
    // A cut that does not store changes nothing undoable.
    form1->ToolButton2->click();
    RedoKey();
    EXPECT_EQ(form1->Recorder().History().UndoCount(), 3);
    EXPECT_FALSE(CanRedo());
}

TEST_F(History, KeepsTheLastHundredSteps)
{
    for (int width = 101; width <= 205; ++width)
        form1->SetBannerSize(width, 50);
    EXPECT_EQ(form1->Recorder().History().UndoCount(), TEditHistory::kDefaultLimit);
    while (CanUndo())
        UndoKey();
    EXPECT_EQ(Boxes(), QSize(105, 50));
}

TEST_F(History, ANewPictureDropsFrameStepsAndKeepsStoreSteps)
{
    const QImage first = form1->SourceBitmap();
    StoreCut();
    QTest::keyClick(form1->ScrollBox1, Qt::Key_Right);
    const QRect banner = Store.At(0).Rect();
    Load(Gradient({800, 600})); // its question clears the store: a store step
    ASSERT_EQ(Store.Count(), 0);
    const QRect frame = Frame();
    EXPECT_EQ(form1->Recorder().History().UndoCount(), 2);

    UndoKey(); // the clear
    ASSERT_EQ(Store.Count(), 1);
    EXPECT_EQ(Store.At(0).Rect(), banner);
    EXPECT_TRUE(Store.At(0).Source().cacheKey() == first.cacheKey());
    EXPECT_EQ(form1->Commands().CurrentBanner().Rect(), banner);
    UndoKey(); // the cut; the nudge on the old picture is gone
    EXPECT_EQ(Store.Count(), 0);
    EXPECT_EQ(Frame(), frame);
    EXPECT_FALSE(CanUndo());
}

TEST_F(History, AStoreChangedAroundTheHistoryDropsItsStoreSteps)
{
    StoreCut();
    QTest::keyClick(form1->ScrollBox1, Qt::Key_Right);
    Store.Add(Store.At(0)); // not through the window's commands
    UndoKey();              // the nudge stays undoable
    EXPECT_EQ(form1->Recorder().History().UndoCount(), 0);
    EXPECT_EQ(Store.Count(), 2);
}

} // namespace
