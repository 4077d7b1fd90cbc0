// The frame's typed place, its snapping while dragged, and what the view draws over the
// picture: the dimming outside the frame, its contrasting edge, the guides and safe zones.
#include "tests/gui/AppFixture.h"

#include "controls/TrackBox.h"
#include "core/SafeZones.h"
#include "core/ZoomMapping.h"
#include "export/BannerExport.h"
#include "gui/dialogs/PlaceDialog.h"
#include "gui/views/FrameOverlay.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "gui/views/StatusLine.h"
#include "tests/gui/ModalDialog.h"
#include "tests/gui/MouseEvents.h"

#include <QAction>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>

namespace {

QImage PlainGrey(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(200, 200, 200));
    return image;
}

// A drag of the frame widget from `from` (its coordinates) by `by` screen pixels.
void Drag(TTrackBox* frame, QPoint from, QPoint by, Qt::KeyboardModifiers modifiers)
{
    SendMouse(frame, QEvent::MouseMove, from, Qt::NoButton, modifiers);
    SendMouse(frame, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    SendMouse(frame, QEvent::MouseMove, from + by, Qt::LeftButton, modifiers);
    SendMouse(frame, QEvent::MouseButtonRelease, from + by, Qt::NoButton, modifiers);
}

} // namespace

class FrameAids : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Lines across: 0, 400, 600, 800, 1200; down: 0, 200, 300, 400, 600.
        Load(PlainGrey({1200, 600}));
    }
    QRect FramePicture() const { return form1->Frame().FramePictureRect(); }
};

// The frame's edges or centre come within reach of a line of the picture at three zooms.
// Offsets are in screen pixels: 8 is the reach, so 4 and 6 snap and 10 does not.
TEST_F(FrameAids, DragsSnapWithinEightScreenPixelsUnlessShiftIsHeld)
{
    struct Case {
        const char* Name;
        bool Scaled;
        bool Handle; // the bottom-right handle, else a move
        QRect Start;
        // Where the pointer takes the frame, in picture pixels at zoom 1 plus screen pixels.
        QPoint ToPicture;
        QPoint ScreenOffset;
        QRect Snapped; // as offsets from ToPicture's zero offset: filled below
    };
    const QRect start(100, 450, 300, 90);
    const Case cases[] = {
        {"centre to the centre line",
         false,
         false,
         start,
         {450, 450},
         {6, 0},
         QRect(450, 450, 300, 90)},
        {"left edge to the picture's edge",
         false,
         false,
         start,
         {0, 450},
         {6, 0},
         QRect(0, 450, 300, 90)},
        {"left edge out of reach", false, false, start, {0, 450}, {10, 0}, {}},
        {"right edge to the two-thirds line",
         false,
         false,
         start,
         {500, 450},
         {-4, 0},
         QRect(500, 450, 300, 90)},
        {"top edge to the two-thirds line",
         false,
         false,
         start,
         {100, 400},
         {0, 4},
         QRect(100, 400, 300, 90)},
        {"handle to the picture's right edge",
         false,
         true,
         start,
         {1200, 540},
         {-6, 0},
         QRect(100, 450, 1100, 90)},
        {"scaled handle keeps the aspect",
         true,
         true,
         QRect(100, 100, 600, 200),
         {1200, 300},
         {-4, 0},
         QRect(100, 100, 1100, 367)},
    };
    for (const double zoom : {0.5, 1.0, 2.0}) {
        for (const Case& c : cases) {
            for (const bool shift : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << c.Name << " at " << zoom << (shift ? " with Shift" : ""));
                form1->SetScaledFrame(c.Scaled);
                form1->ZoomControl().SetZoom(zoom);
                form1->SetBannerSize(c.Start.width(), c.Start.height());
                form1->Frame().SetFramePictureRect(c.Start);
                ASSERT_EQ(FramePicture(), c.Start);
                TTrackBox* frame = form1->TrackBox1;
                const QPoint offset(int(c.ScreenOffset.x() / zoom), int(c.ScreenOffset.y() / zoom));
                // The pointer's target: the frame's top-left (a move) or bottom-right (a handle).
                const QPoint target = c.ToPicture + offset;
                const QPoint grip = c.Handle ? QPoint(frame->Width(), frame->Height())
                                             : QPoint(frame->Width() / 2, frame->Height() / 2);
                const QPoint from =
                    c.Handle ? c.Start.topLeft() + QPoint(c.Start.width(), c.Start.height())
                             : c.Start.topLeft();
                const QPoint by((target - from) * zoom);
                Drag(frame, grip, by, shift ? Qt::ShiftModifier : Qt::NoModifier);
                const QRect unsnapped =
                    c.Handle
                        ? (c.Scaled
                               ? QRect()
                               : QRect(c.Start.topLeft(), QPoint(target.x() - 1, target.y() - 1)))
                        : QRect(target, c.Start.size());
                const bool snaps = !shift && !c.Snapped.isNull();
                if (snaps) {
                    EXPECT_EQ(FramePicture(), c.Snapped);
                } else if (!unsnapped.isNull()) {
                    EXPECT_EQ(FramePicture(), unsnapped);
                }
                if (c.Scaled) {
                    const QRect region = FramePicture();
                    EXPECT_NEAR(double(region.width()) / region.height(), 3.0, 0.01);
                    if (shift) {
                        EXPECT_EQ(region.width(), target.x() - c.Start.x());
                    }
                }
                EXPECT_EQ(form1->Frame().FrameViewRect(), PictureRectToView(FramePicture(), zoom));
            }
        }
    }
    form1->SetScaledFrame(false);
}

// Arrow keys move by whole pixels and never snap.
TEST_F(FrameAids, KeysDoNotSnap)
{
    form1->Frame().SetFramePictureRect(QRect(3, 450, 600, 200));
    form1->ScrollBox1->setFocus();
    QTest::keyClick(form1->ScrollBox1, Qt::Key_Left);
    EXPECT_EQ(FramePicture().topLeft(), QPoint(2, 450));
}

TEST_F(FrameAids, TypedPlaceIsOneUndoStepInPicturePixels)
{
    struct Case {
        const char* Name;
        bool Scaled;
        double Zoom;
        QRect Typed;
        QRect Expected;
    };
    const Case cases[] = {
        {"place at 100 %", false, 1.0, QRect(123, 45, 1, 1), QRect(123, 45, 600, 200)},
        {"place at 50 %, off the picture", false, 0.5, QRect(-20, 700, 1, 1),
         QRect(-20, 700, 600, 200)},
        {"scaled region by its width", true, 2.0, QRect(10, 20, 300, 1), QRect(10, 20, 300, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        form1->SetScaledFrame(c.Scaled);
        form1->ZoomControl().SetZoom(c.Zoom);
        form1->SetBannerSize(600, 200);
        const QRect before(40, 16, 600, 200);
        form1->Frame().SetFramePictureRect(before);
        form1->PlaceFrame(c.Typed);
        EXPECT_EQ(FramePicture(), c.Expected);
        form1->UndoCommand->trigger();
        EXPECT_EQ(FramePicture(), before);
        form1->RedoCommand->trigger();
        EXPECT_EQ(FramePicture(), c.Expected);
    }
    form1->SetScaledFrame(false);
}

// The status line's place opens the box; the scaled frame's height follows its width.
TEST_F(FrameAids, StatusLinePlaceAsksForThePlace)
{
    form1->SetScaledFrame(true);
    form1->SetBannerSize(600, 200);
    form1->Frame().SetFramePictureRect(QRect(40, 16, 600, 200));
    QTimer::singleShot(0, [] {
        auto* dialog = WaitForModalDialog<TPlaceDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->XBox->setValue(7);
        dialog->YBox->setValue(9);
        dialog->WidthBox->setValue(900);
        EXPECT_EQ(dialog->HeightBox->value(), 300);
        dialog->accept();
    });
    auto* place = form1->StatusLine1->findChild<QLabel*>(QStringLiteral("FrameField"));
    ASSERT_NE(place, nullptr);
    QTest::mouseClick(place, Qt::LeftButton);
    EXPECT_EQ(FramePicture(), QRect(7, 9, 900, 300));
    form1->UndoCommand->trigger();
    EXPECT_EQ(FramePicture(), QRect(40, 16, 600, 200));
    form1->SetScaledFrame(false);
}

// Pixels of the painted view at 100 %: the picture is a plain grey (200), the frame
// lies at (100, 50) and is 300 × 90; its line is black, two pixels in from its sides.
TEST_F(FrameAids, DimmingEdgeAndGuidesArePaintedWhereTheyBelong)
{
    struct Case {
        const char* Name;
        int DimPercent;
        bool Guides;
        int Outside;       // grey level at (20, 20)
        int VerticalThird; // at x = 200, y = 70: the third's light line, or the picture
    };
    const Case cases[] = {
        {"defaults: dimmed by half, no guides", 50, false, 100, 200},
        {"dimming off, guides on", 0, true, 200, -1},
        {"dimmed by three quarters", 75, false, 50, 200},
    };
    form1->ZoomControl().SetZoom(1.0);
    form1->SetBannerSize(300, 90);
    form1->Frame().SetFramePictureRect(QRect(100, 50, 300, 90));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        form1->FrameOverlay1->SetDimPercent(c.DimPercent);
        form1->FrameOverlay1->SetGuidesVisible(c.Guides);
        form1->FrameOverlay1->SetSafeZonesVisible(false);
        const QImage shot = form1->ScrollBox1->Client()->grab().toImage();
        EXPECT_NEAR(qRed(shot.pixel(20, 20)), c.Outside, 2);
        EXPECT_EQ(qRed(shot.pixel(160, 60)), 200) << "inside the frame, away from guides";
        EXPECT_EQ(shot.pixel(102, 70), qRgb(0, 0, 0)) << "the frame's own line";
        EXPECT_EQ(shot.pixel(101, 70), qRgb(255, 255, 255)) << "its contrasting edge";
        EXPECT_EQ(shot.pixel(399, 70), qRgb(255, 255, 255)) << "its far edge";
        if (c.VerticalThird < 0) {
            EXPECT_GT(qRed(shot.pixel(200, 70)), 220) << "the third's light line";
            EXPECT_LT(qRed(shot.pixel(201, 70)), 180) << "its dark companion";
        } else {
            EXPECT_EQ(qRed(shot.pixel(200, 70)), c.VerticalThird);
        }
    }
    // A light line colour takes a dark edge.
    form1->TrackBox1->SetTrackColor(Qt::yellow);
    const QImage shot = form1->ScrollBox1->Client()->grab().toImage();
    EXPECT_EQ(shot.pixel(101, 70), qRgb(0, 0, 0));
}

// The header's zones are drawn over the frame and never reach a banner's pixels.
TEST_F(FrameAids, SafeZonesShowOverTheFrameAndLeaveTheSavedBytesAlone)
{
    form1->ZoomControl().SetZoom(0.5);
    form1->SetBannerSize(1500, 500);
    form1->Frame().SetFramePictureRect(QRect(0, 0, 1500, 500));
    form1->FrameOverlay1->SetDimPercent(0);
    const std::vector<TSafeZone>& zones = form1->FrameOverlay1->SafeZones();
    ASSERT_FALSE(zones.empty());
    TExportOptions options;
    std::vector<QByteArray> saved;
    std::vector<QImage> shots;
    for (const bool on : {false, true}) {
        form1->FrameOverlay1->SetSafeZonesVisible(on);
        shots.push_back(form1->ScrollBox1->Client()->grab().toImage());
        const TBanner banner = form1->CutBanner(0, 0, 1500, 500, false);
        saved.push_back(EncodeBanner(banner, options));
    }
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_NE(shots[0], shots[1]);
}

TEST_F(FrameAids, ViewChoicesAreRemembered)
{
    form1->GuidesCommand->trigger();
    form1->SafeZonesCommand->trigger();
    form1->DimCommands.back()->trigger();
    const int dim = form1->FrameOverlay1->DimPercent();
    ASSERT_TRUE(form1->close());
    RestartWindows();
    EXPECT_TRUE(form1->FrameOverlay1->GuidesVisible());
    EXPECT_TRUE(form1->GuidesCommand->isChecked());
    EXPECT_FALSE(form1->FrameOverlay1->SafeZonesVisible());
    EXPECT_EQ(form1->FrameOverlay1->DimPercent(), dim);
    EXPECT_TRUE(form1->DimCommands.back()->isChecked());
}
