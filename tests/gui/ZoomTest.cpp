// The main window's zoom and the selection frame in picture pixels at every zoom.
#include "tests/gui/AppFixture.h"
#include "tests/gui/MouseEvents.h"

#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "core/ZoomMapping.h"
#include "core/ZoomSteps.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "gui/views/StatusLine.h"
#include "gui/windows/OverviewForm.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

namespace {

// A drag of the frame from `from` by `by`, both in the frame's coordinates at the press.
void DragFrame(TTrackBox* frame, QPoint from, QPoint by)
{
    SendMouse(frame, QEvent::MouseMove, from, Qt::NoButton);
    SendMouse(frame, QEvent::MouseButtonPress, from, Qt::LeftButton);
    const QPoint start = frame->pos();
    // The frame may have moved (snapped) since; the pointer is where the drag takes it.
    SendMouse(frame, QEvent::MouseMove, from + by - (frame->pos() - start), Qt::LeftButton);
    SendMouse(frame, QEvent::MouseButtonRelease, from + by - (frame->pos() - start), Qt::NoButton);
}

void CtrlWheel(QWidget* target, QPoint pos, int delta)
{
    QWheelEvent event(QPointF(pos), QPointF(target->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

QImage Plain(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(90, 120, 150));
    return image;
}

class Zoom : public AppFixture {
protected:
    QPoint Scroll() const
    {
        return {form1->ScrollBox1->HorzPosition(), form1->ScrollBox1->VertPosition()};
    }
    // The frame widget on the view's content.
    QRect Shown() const
    {
        const TTrackBox* f = form1->TrackBox1;
        return QRect(Scroll() + f->pos(), QSize(f->Width(), f->Height()));
    }
    QSize Boxes() const { return {form1->SpinEdit1->Value(), form1->SpinEdit2->Value()}; }
};

TEST_F(Zoom, TheFrameWorksInPicturePixelsAtEveryZoom)
{
    // Large enough to scroll at a quarter.
    Load(Plain({6000, 2400}));
    QApplication::setActiveWindow(form1.get());
    for (const double zoom : {0.25, 0.5, 1.0, 2.0, 4.0}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        form1->ZoomControl().SetZoom(zoom);
        ASSERT_EQ(form1->ZoomControl().Zoom(), zoom);
        form1->SpinEdit1->SetValue(600);
        form1->SpinEdit2->SetValue(200);
        // The rectangle round trips, and the widget shows it at the zoom.
        const QRect placed(100, 60, 600, 200);
        form1->Frame().SetFramePictureRect(placed);
        EXPECT_EQ(form1->Frame().FramePictureRect(), placed);
        EXPECT_EQ(Shown(), PictureRectToView(placed, zoom));

        // A drag by whole view pixels moves by those pixels over the zoom.
        TTrackBox* frame = form1->TrackBox1;
        const QPoint grip(frame->width() / 2, frame->height() / 2);
        DragFrame(frame, grip, QPoint(16, 8));
        const QPoint moved(100 + int(16 / zoom), 60 + int(8 / zoom));
        EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(moved, QSize(600, 200)));
        EXPECT_EQ(Boxes(), QSize(600, 200));

        // Arrow keys move by picture pixels (Shift: ten).
        form1->ScrollBox1->setFocus();
        QTest::keyClick(form1->ScrollBox1, Qt::Key_Right);
        QTest::keyClick(form1->ScrollBox1, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(moved + QPoint(1, 10), QSize(600, 200)));
        EXPECT_EQ(Shown(), PictureRectToView(form1->Frame().FramePictureRect(), zoom));

        // The bottom-right handle resizes the banner in picture pixels (a dragged edge goes
        // to the pointer; the handle's zone reaches the frame's far edges).
        const QPoint handle(frame->Width(), frame->Height());
        DragFrame(frame, handle, QPoint(-16, 8));
        const QSize resized(600 - int(16 / zoom), 200 + int(8 / zoom));
        EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(moved + QPoint(1, 10), resized));
        EXPECT_EQ(Boxes(), resized);
        EXPECT_EQ(form1->Frame().BannerSize(), resized);

        // The double-click puts it at the visible top-left corner.
        form1->ScrollBox1->SetHorzPosition(37);
        form1->ScrollBox1->SetVertPosition(21);
        form1->Image1DblClick();
        ASSERT_EQ(Scroll(), QPoint(37, 21));
        EXPECT_EQ(form1->Frame().FramePictureRect().topLeft(),
                  QPoint(int(FirstPictureEdgeFrom(37, zoom)), int(FirstPictureEdgeFrom(21, zoom))));
        EXPECT_EQ(Shown().topLeft(),
                  PictureRectToView(form1->Frame().FramePictureRect(), zoom).topLeft());
        form1->ScrollBox1->SetHorzPosition(0);
        form1->ScrollBox1->SetVertPosition(0);
    }
}

TEST_F(Zoom, ZoomingKeepsTheFrameAndThePointUnderThePointer)
{
    Load(Plain({4000, 3000}));
    form1->Frame().SetFramePictureRect(QRect(555, 333, 600, 200));
    form1->ScrollBox1->SetHorzPosition(600);
    form1->ScrollBox1->SetVertPosition(400);
    QWidget* client = form1->ScrollBox1->Client();
    const QPoint pointer(211, 97);
    // Three steps in, then five out, by Ctrl and the wheel.
    for (const int delta : {120, 120, 120, -120, -120, -120, -120, -120}) {
        const double before = form1->ZoomControl().Zoom();
        const qint64 pixelX = ViewToPicture(Scroll().x() + pointer.x(), before);
        const qint64 pixelY = ViewToPicture(Scroll().y() + pointer.y(), before);
        CtrlWheel(client, pointer, delta);
        const double after = form1->ZoomControl().Zoom();
        SCOPED_TRACE(testing::Message() << before << " -> " << after);
        EXPECT_EQ(after, StepZoom(before, delta > 0 ? 1 : -1));
        // The pointer's view pixel belongs to the same picture pixel.
        const qint64 at = Scroll().x() + pointer.x();
        EXPECT_GE(at, PictureToView(pixelX, after));
        EXPECT_LE(at, std::max(PictureToView(pixelX, after), PictureToView(pixelX + 1, after) - 1));
        const qint64 atY = Scroll().y() + pointer.y();
        EXPECT_GE(atY, PictureToView(pixelY, after));
        EXPECT_LE(atY,
                  std::max(PictureToView(pixelY, after), PictureToView(pixelY + 1, after) - 1));
        EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(555, 333, 600, 200));
        EXPECT_EQ(form1->ScrollBox1->HorzRange(), ZoomedLength(4000, after));
        EXPECT_EQ(form1->StatusLine1->ZoomText(), PercentText(after));
    }
    EXPECT_EQ(form1->ZoomControl().Zoom(), 0.5);
    EXPECT_EQ(form1->ZoomBox1->currentText(), QStringLiteral("50 %"));
    EXPECT_EQ(form1->StatusLine1->ZoomText(), QStringLiteral("50 %"));
}

TEST_F(Zoom, KeysAndTheZoomBoxStepFitAndReturnToOneToOne)
{
    Load(Plain({1600, 1200}));
    QApplication::setActiveWindow(form1.get());
    form1->ScrollBox1->setFocus();
    QTest::keyClick(form1->ScrollBox1, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(form1->ZoomControl().Zoom(), 1.5);
    QTest::keyClick(form1->ScrollBox1, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(form1->ScrollBox1, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(form1->ZoomControl().Zoom(), 2.0 / 3);
    QTest::keyClick(form1->ScrollBox1, Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(form1->ZoomControl().FitZoomOn());
    EXPECT_EQ(form1->ZoomBox1->currentIndex(), 0);
    QTest::keyClick(form1->ScrollBox1, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(form1->ZoomControl().Zoom(), 1.0);
    EXPECT_FALSE(form1->ZoomControl().FitZoomOn());

    // The box lists fit and the ladder; choosing an item zooms.
    QComboBox* box = form1->ZoomBox1;
    ASSERT_EQ(box->count(), int(kZoomSteps.size()) + 1);
    box->activated(box->findText(QStringLiteral("25 %")));
    EXPECT_EQ(form1->ZoomControl().Zoom(), 0.25);
    box->activated(0);
    EXPECT_TRUE(form1->ZoomControl().FitZoomOn());
}

TEST_F(Zoom, FitShowsTheWholePictureAndFollowsTheWindowAndThePicture)
{
    const QSize pictures[] = {{400, 300}, {1600, 1200}, {5000, 800}, {700, 6000}};
    form1->ZoomControl().SetFitZoom();
    for (const QSize picture : pictures) {
        SCOPED_TRACE(testing::Message() << picture.width() << "x" << picture.height());
        Load(Plain(picture));
        for (const QSize window : {QSize(900, 600), QSize(1200, 500)}) {
            form1->resize(window.expandedTo(form1->minimumSize()));
            QApplication::processEvents();
            const QSize view = form1->ScrollBox1->maximumViewportSize();
            EXPECT_DOUBLE_EQ(form1->ZoomControl().Zoom(), FitZoom(picture, view));
            EXPECT_LE(form1->ZoomControl().Zoom(), 1.0);
            EXPECT_LE(form1->ScrollBox1->HorzRange(), view.width());
            EXPECT_LE(form1->ScrollBox1->VertRange(), view.height());
            EXPECT_TRUE(form1->ZoomControl().FitZoomOn());
        }
    }
}

TEST_F(Zoom, ScaledFrameKeepsTheAspectAndLeavesTheBoxes)
{
    Load(Plain({3000, 2000}));
    form1->ZoomControl().SetZoom(0.5);
    form1->Frame().SetFramePictureRect(QRect(200, 100, 600, 200));
    form1->SetScaledFrame(true);
    EXPECT_TRUE(form1->tbScaledFrame->defaultAction()->isChecked());
    EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(200, 100, 600, 200));

    // The right handle and the bottom-right corner: the width leads, the height follows.
    TTrackBox* frame = form1->TrackBox1;
    DragFrame(frame, QPoint(frame->Width(), frame->Height() / 2), QPoint(150, 0));
    EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(200, 100, 900, 300));
    DragFrame(frame, QPoint(frame->Width(), frame->Height()), QPoint(-75, 40));
    EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(200, 100, 750, 250));
    EXPECT_EQ(Boxes(), QSize(600, 200));
    EXPECT_EQ(form1->Frame().BannerSize(), QSize(600, 200));
    EXPECT_EQ(form1->StatusLine1->FrameText(),
              QStringLiteral("位置 (200, 100)  750 × 250 → 600 × 200, 80 %"));
    // Moving keeps the region.
    DragFrame(frame, QPoint(frame->width() / 2, frame->height() / 2), QPoint(10, 10));
    EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(220, 120, 750, 250));

    // New boxes: the banner changes and the region keeps its width at the new aspect.
    form1->SpinEdit2->SetValue(300);
    EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(220, 120, 750, 375));
    EXPECT_EQ(form1->Frame().BannerSize(), QSize(600, 300));

    // Off: the frame is the banner again.
    form1->SetScaledFrame(false);
    EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(220, 120, 600, 300));
    EXPECT_EQ(form1->StatusLine1->FrameText(), QStringLiteral("位置 (220, 120)  サイズ 600 × 300"));

    // At 1:1 too, and the tool-bar command switches it.
    form1->ZoomControl().SetZoom(1.0);
    form1->tbScaledFrame->defaultAction()->trigger();
    EXPECT_TRUE(form1->Frame().Scaled());
    DragFrame(frame, QPoint(frame->Width() / 2, frame->Height()), QPoint(0, 100));
    EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(220, 120, 800, 400));
    EXPECT_EQ(Boxes(), QSize(600, 300));
    form1->tbScaledFrame->defaultAction()->trigger();
    EXPECT_FALSE(form1->Frame().Scaled());
    EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(220, 120, 600, 300));
    EXPECT_EQ(Shown(), QRect(220, 120, 600, 300));
}

TEST_F(Zoom, ZoomAndScaledModeAreRememberedAcrossARestart)
{
    form1->ZoomControl().SetZoom(0.5);
    form1->SetScaledFrame(true);
    form1->close();
    RestartWindows();
    EXPECT_EQ(form1->ZoomControl().Zoom(), 0.5);
    EXPECT_FALSE(form1->ZoomControl().FitZoomOn());
    EXPECT_TRUE(form1->Frame().Scaled());
    EXPECT_TRUE(form1->tbScaledFrame->defaultAction()->isChecked());
    EXPECT_EQ(form1->ZoomBox1->currentText(), QStringLiteral("50 %"));

    form1->ZoomControl().SetFitZoom();
    form1->SetScaledFrame(false);
    form1->close();
    RestartWindows();
    EXPECT_TRUE(form1->ZoomControl().FitZoomOn());
    EXPECT_FALSE(form1->Frame().Scaled());
    Load(Plain({4000, 1000}));
    EXPECT_DOUBLE_EQ(form1->ZoomControl().Zoom(),
                     FitZoom({4000, 1000}, form1->ScrollBox1->maximumViewportSize()));
}

TEST_F(Zoom, OverviewAndFindFrameWorkInPicturePixels)
{
    Load(Plain({6000, 4000}));
    form1->tbOverview->click();
    TOverviewView* ov = form1->Overview()->View;
    form1->Overview()->resize(300, 200); // 20 picture pixels per overview pixel
    QApplication::processEvents();
    QWidget* client = form1->ScrollBox1->Client();
    for (const double zoom : {0.25, 2.0}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        form1->ZoomControl().SetZoom(zoom);
        form1->Frame().SetFramePictureRect(QRect(1000, 600, 600, 200));
        EXPECT_EQ(ov->FrameOverviewRect(), QRect(50, 30, 30, 10));

        // A press off the frame centres the main view on that picture point.
        SendMouse(ov, QEvent::MouseButtonPress, {150, 100}, Qt::LeftButton);
        SendMouse(ov, QEvent::MouseButtonRelease, {150, 100}, Qt::NoButton);
        const QPoint half(client->width() / 2, client->height() / 2);
        EXPECT_EQ(Scroll(), QPoint(int(3000 * zoom), int(2000 * zoom)) - half);
        const QPoint seenFrom(int(ViewToPicture(Scroll().x(), zoom)),
                              int(ViewToPicture(Scroll().y(), zoom)));
        EXPECT_EQ(ov->VisibleOverviewRect().topLeft(),
                  ov->Mapping().ToOverview(QRect(seenFrom, QSize(1, 1))).topLeft());

        // Dragging the frame's rectangle moves the frame by picture pixels.
        const QPoint press = ov->FrameOverviewRect().center();
        SendMouse(ov, QEvent::MouseButtonPress, press, Qt::LeftButton);
        SendMouse(ov, QEvent::MouseMove, press + QPoint(10, 5), Qt::LeftButton);
        SendMouse(ov, QEvent::MouseButtonRelease, press + QPoint(10, 5), Qt::NoButton);
        EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(1200, 700, 600, 200));
        EXPECT_EQ(Shown(), PictureRectToView(QRect(1200, 700, 600, 200), zoom));

        // Finding the frame brings it into the view.
        form1->ScrollBox1->SetHorzPosition(0);
        form1->ScrollBox1->SetVertPosition(0);
        form1->tbFindFrameClick();
        const QRect inView = Shown().translated(-Scroll());
        EXPECT_TRUE(client->rect().intersects(inView));
        EXPECT_EQ(form1->Frame().FramePictureRect(), QRect(1200, 700, 600, 200));
    }
}

TEST_F(Zoom, TheToolBarHoldsTheZoomBoxAndTheScaledCommand)
{
    EXPECT_EQ(form1->ZoomBox1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form1->ZoomBox1->itemText(0), QStringLiteral("画面に合わせる"));
    EXPECT_EQ(form1->ZoomBox1->currentText(), QStringLiteral("100 %"));
    EXPECT_EQ(form1->tbScaledFrame->toolTip(), QStringLiteral("縮小して切り取る"));
    EXPECT_LT(form1->tbFollowOrientation->x(), form1->ZoomBox1->x());
    EXPECT_LT(form1->ZoomBox1->x(), form1->tbScaledFrame->x());
    EXPECT_LT(form1->tbScaledFrame->x(), form1->ToolButton8->x());
    EXPECT_EQ(form1->StatusLine1->ZoomText(), QStringLiteral("100 %"));
}

} // namespace
