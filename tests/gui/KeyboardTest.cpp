// Keyboard commands, the clipboard and the status line of the main window, driven by
// real key events.
#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/SaveAllDialog.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "gui/views/StatusLine.h"
#include "tests/gui/AppFixture.h"
#include "tests/gui/MouseEvents.h"

#include <QClipboard>
#include <QDir>
#include <QMouseEvent>
#include <QTest>

namespace {

QImage Stripes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x + y) & 255));
    return image;
}

class Keyboard : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QApplication::setActiveWindow(form1.get());
        connect();
    }

    void connect()
    {
        QObject::connect(form1->TrackBox1, &TTrackBox::OnTrackChange,
                         [this](QObject*, bool szf) { Notified.push_back(szf); });
    }

    // Picture coordinates of the frame: what a cut would take.
    QPoint FrameInPicture() const { return form1->Frame().FramePictureRect().topLeft(); }

    std::vector<bool> Notified;
};

TEST_F(Keyboard, ArrowsMoveTheFrameByPicturePixels)
{
    ASSERT_EQ(QApplication::focusWidget(), form1->ScrollBox1) << "the view has the keyboard";
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint move;
    } cases[] = {
        {Qt::Key_Right, Qt::NoModifier, {1, 0}},
        {Qt::Key_Left, Qt::NoModifier, {-1, 0}},
        {Qt::Key_Down, Qt::NoModifier, {0, 1}},
        {Qt::Key_Up, Qt::NoModifier, {0, -1}},
        {Qt::Key_Right, Qt::ShiftModifier, {10, 0}},
        {Qt::Key_Left, Qt::ShiftModifier, {-10, 0}},
        {Qt::Key_Down, Qt::ShiftModifier, {0, 10}},
        {Qt::Key_Up, Qt::ShiftModifier, {0, -10}},
        {Qt::Key_Right, Qt::KeypadModifier, {1, 0}},
        // Other modifiers are not nudges.
        {Qt::Key_Right, Qt::ControlModifier, {0, 0}},
        {Qt::Key_Down, Qt::AltModifier, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        const QPoint before(form1->TrackBox1->Left(), form1->TrackBox1->Top());
        const QRect frame = form1->Frame().FramePictureRect();
        QTest::keyClick(form1->ScrollBox1, c.key, c.modifiers);
        EXPECT_EQ(QPoint(form1->TrackBox1->Left(), form1->TrackBox1->Top()), before + c.move);
        EXPECT_EQ(form1->Frame().FramePictureRect(), frame.translated(c.move));
    }
    EXPECT_EQ(form1->TrackBox1->Width(), 600);
}

TEST_F(Keyboard, AFocusedSizeBoxKeepsItsArrowKeys)
{
    form1->SpinEdit1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form1->SpinEdit1);
    const QPoint before(form1->TrackBox1->Left(), form1->TrackBox1->Top());
    QTest::keyClick(form1->SpinEdit1, Qt::Key_Up);
    EXPECT_EQ(form1->SpinEdit1->Value(), 601) << "Up steps the box";
    QTest::keyClick(form1->SpinEdit1, Qt::Key_Left);
    QTest::keyClick(form1->SpinEdit1, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(form1->SpinEdit1, Qt::Key_Right);
    QTest::keyClicks(form1->SpinEdit1, QStringLiteral("5"));
    EXPECT_EQ(form1->SpinEdit1->Text(), QStringLiteral("6051"))
        << "typing goes where the cursor is";
    EXPECT_EQ(QPoint(form1->TrackBox1->Left(), form1->TrackBox1->Top()), before);
    EXPECT_TRUE(Notified.empty());

    // A click on the picture gives the keyboard back to the view.
    QTest::mouseClick(form1->Image1, Qt::LeftButton, {}, QPoint(700, 300));
    EXPECT_EQ(QApplication::focusWidget(), form1->ScrollBox1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(form1->TrackBox1->Top(), before.y() + 1);
}

TEST_F(Keyboard, TheViewScrollsToKeepTheFrameInSight)
{
    Load(Stripes(3000, 2000));
    TScrollBox* box = form1->ScrollBox1;
    const QSize visible = box->Client()->size();
    form1->SpinEdit1->SetValue(200);
    form1->SpinEdit2->SetValue(100);
    form1->Frame().SetFramePictureRect(
        QRect(visible.width() - 205, visible.height() - 103, 200, 100));
    const QPoint start = FrameInPicture();

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(FrameInPicture(), start + QPoint(30, 5));
    // Just in sight at the right and bottom edges.
    EXPECT_EQ(box->HorzPosition(), 25);
    EXPECT_EQ(box->VertPosition(), 2);
    EXPECT_EQ(form1->TrackBox1->Left() + 200, visible.width());
    EXPECT_EQ(form1->TrackBox1->Top() + 100, visible.height());

    // Back past the visible left edge: the view follows to the left.
    form1->Frame().SetFramePictureRect(QRect(
        QPoint(box->HorzPosition() + 3, form1->Frame().FramePictureRect().y()), QSize(200, 100)));
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(form1->TrackBox1->Left(), 0);
    EXPECT_EQ(box->HorzPosition(), 25 - 17);

    // A frame wider than the view keeps its left edge in sight.
    form1->SpinEdit1->SetValue(visible.width() + 300);
    form1->Frame().SetFramePictureRect(
        QRect(QPoint(box->HorzPosition(), form1->Frame().FramePictureRect().y()),
              form1->Frame().FramePictureRect().size()));
    const int position = box->HorzPosition();
    QTest::keyClick(box, Qt::Key_Right);
    EXPECT_EQ(form1->TrackBox1->Left(), 0);
    EXPECT_EQ(box->HorzPosition(), position + 1);
}

TEST_F(Keyboard, ShortcutsRunTheCommandsAndTheHintsNameThem)
{
    int opened = 0;
    TOpenPictureDialog::SetHook([&](TOpenPictureDialog&) {
        ++opened;
        return false;
    });
    int saved = 0;
    TSavePictureDialog::SetHook([&](TSavePictureDialog&) {
        ++saved;
        return false;
    });
    int savedAll = 0;
    TSaveAllDialog::SetHook([&](TSaveAllDialog&) {
        ++savedAll;
        return false;
    });
    // Also while a size box has the keyboard.
    for (QWidget* focus :
         {static_cast<QWidget*>(form1->ScrollBox1), static_cast<QWidget*>(form1->SpinEdit2)}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
    TOpenPictureDialog::SetHook({});
    TSavePictureDialog::SetHook({});
    EXPECT_EQ(opened, 2);
    // Nothing is shown or stored yet, so the save commands say so instead of asking.
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(savedAll, 0);
    ASSERT_EQ(Boxes.size(), 4u);
    EXPECT_EQ(Boxes[1].Text, QStringLiteral("保存するバナーがありません"));

    Load(Stripes(900, 400));
    form1->ToolButton2->click();
    TSavePictureDialog::SetHook([&](TSavePictureDialog&) {
        ++saved;
        return false;
    });
    QTest::keyClick(form1->ScrollBox1, Qt::Key_S, Qt::ControlModifier);
    TSavePictureDialog::SetHook({});
    EXPECT_EQ(saved, 1);
    form1->ToolButton3->click();
    QTest::keyClick(form1->ScrollBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    TSaveAllDialog::SetHook({});
    EXPECT_EQ(savedAll, 1);
}

TEST_F(Keyboard, CopyPutsTheShownBannerOnTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    // Nothing shown: a message, and the clipboard keeps what it had.
    QTest::keyClick(form1->ScrollBox1, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("コピーするバナーがありません"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("before"));

    const QImage picture = Stripes(900, 400);
    Load(picture);
    form1->Frame().SetFramePictureRect(QRect(30, 20, 600, 200));
    form1->ToolButton2->click();
    QTest::keyClick(form1->ScrollBox1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32),
              picture.copy(30, 20, 600, 200));

    // From the display window itself, after showing another banner there.
    form1->Frame().SetFramePictureRect(QRect(100, 20, 600, 200));
    form1->ToolButton2->click();
    clipboard->clear();
    QApplication::setActiveWindow(form3.get());
    QTest::keyClick(form3.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32),
              picture.copy(100, 20, 600, 200));
}

TEST_F(Keyboard, StatusLineFollowsPictureFrameStoreAndSaves)
{
    TStatusLine* status = form1->StatusLine1;
    EXPECT_EQ(status->FrameText(), QStringLiteral("位置 (40, 16)  サイズ 600 × 200"));
    EXPECT_EQ(status->CountText(), QStringLiteral("登録画像 0"));

    Load(Stripes(2500, 1800));
    EXPECT_EQ(status->PictureText(), QStringLiteral("picture.bmp  2500 × 1800"));
    // Scrolling moves the frame with the picture: its picture place stays.
    form1->ScrollBox1->SetHorzPosition(300);
    form1->ScrollBox1->SetVertPosition(50);
    EXPECT_EQ(status->FrameText(), QStringLiteral("位置 (40, 16)  サイズ 600 × 200"));
    QTest::keyClick(form1->ScrollBox1, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(form1->ScrollBox1, Qt::Key_Up);
    EXPECT_EQ(status->FrameText(), QStringLiteral("位置 (50, 15)  サイズ 600 × 200"));
    // The frame was out of sight to the left; the nudge brought the view to it.
    EXPECT_EQ(QPoint(form1->ScrollBox1->HorzPosition(), form1->ScrollBox1->VertPosition()),
              QPoint(50, 15));
    form1->SpinEdit1->SetText(QStringLiteral("-7"));
    EXPECT_EQ(status->FrameText(), QStringLiteral("位置 (50, 15)  サイズ -7 × 200"));
    form1->SpinEdit1->SetValue(480);
    // A drag from the mouse.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 50), QPointF(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(110, 80), QPointF(), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(110, 80), QPointF(), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form1->TrackBox1, &press);
    QApplication::sendEvent(form1->TrackBox1, &move);
    QApplication::sendEvent(form1->TrackBox1, &release);
    EXPECT_EQ(status->FrameText(), QStringLiteral("位置 (60, 45)  サイズ 480 × 200"));
    // Double-click: the visible top-left corner, which is the scroll position.
    form1->ScrollBox1->SetHorzPosition(300);
    DoubleClick(form1->Image1, Qt::LeftButton, QPoint(700, 300));
    EXPECT_EQ(status->FrameText(), QStringLiteral("位置 (300, 15)  サイズ 480 × 200"));

    form1->ToolButton3->click();
    form1->ToolButton3->click();
    EXPECT_EQ(status->CountText(), QStringLiteral("登録画像 2"));
    form1->ToolButton14->click(); // cleared after the fixture's Yes
    EXPECT_EQ(status->CountText(), QStringLiteral("登録画像 0"));

    form1->ToolButton2->click();
    const QString path = Dir.filePath(QStringLiteral("one.jpg"));
    TSavePictureDialog::SetHook([&](TSavePictureDialog& dialog) {
        dialog.FileName = path;
        return true;
    });
    form1->ToolButton12->click();
    TSavePictureDialog::SetHook({});
    EXPECT_EQ(status->currentMessage(), QStringLiteral("保存しました: ") + path);
    // The caption stays as it is.
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("ヘッダー画像切取補助ツール - Sorakumo 6号"));
}

} // namespace
