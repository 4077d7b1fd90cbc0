#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "tests/gui/AppFixture.h"
#include "tests/gui/MouseEvents.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

namespace {

void SendWheel(QWidget* target, int delta)
{
    const QPointF pos(10, 10);
    QWheelEvent event(pos, QPointF(target->mapToGlobal(pos.toPoint())), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

using MainWindow = AppFixture;

TEST_F(MainWindow, FirstStartShowsTheDesignState)
{
    TForm1& f = *form1;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ヘッダー画像切取補助ツール - Sorakumo 6号"));
    EXPECT_EQ(f.SpinEdit1->Value(), 600);
    EXPECT_EQ(f.SpinEdit2->Value(), 200);
    EXPECT_EQ(f.SpinEdit3->Value(), 2);
    EXPECT_EQ(f.SpinEdit4->Value(), 2);
    EXPECT_EQ(f.SpinEdit5->Value(), 1);
    EXPECT_EQ(
        QRect(f.TrackBox1->Left(), f.TrackBox1->Top(), f.TrackBox1->Width(), f.TrackBox1->Height()),
        QRect(40, 16, 600, 200));
    EXPECT_FALSE(f.SpinEdit5->isEnabled());
    EXPECT_FALSE(f.tbDecPhotoNo->isEnabled());
    EXPECT_FALSE(f.tbIncPhotoNo->isEnabled());
    EXPECT_TRUE(f.ToolButton15->isEnabled());
    EXPECT_FALSE(form3->isVisible());
}

TEST_F(MainWindow, ToolBarHoldsTheControlsInOrderWithHintsTagsAndIcons)
{
    struct Expected {
        const char* name;
        int tag;
        const char* hint;
    };
    const Expected buttons[] = {
        // The hints of commands with a shortcut name it.
        {"ToolButton1", 0, "画像ファイルを開く (Ctrl+O)"},
        {"ToolButton12", 0, "画像を保存 (Ctrl+S)"},
        {"ToolButton16", 0, "登録画像をすべて保存 (Ctrl+Shift+S)"},
        {"ToolButton2", 0, "バナー倉庫に登録しないで切り取り (Ctrl+K)"},
        {"ToolButton3", 1, "切り取ってバナー倉庫に登録する (Ctrl+Return)"},
        {"ToolButton6", 0, "格子状に切り取ってバナー倉庫に登録 (Ctrl+G)"},
        {"ToolButton14", 0, "登録画像をクリアする"},
        {"tbDecPhotoNo", -1, "前の登録画像を表示"},
        {"tbIncPhotoNo", 1, "次の登録画像を表示"},
        {"ToolButton15", 0, "ランダムセレクト"},
        {"ToolButton9", 0, "登録画像フォームを表示"},
        {"tbOverview", 0, "全体表示"},
        {"tbFindFrame", 0, "選択枠を表示"},
        {"tbSuggestPlace", 0, "おすすめの位置"},
        {"ToolButton13", 0, "選択枠の色を変更"},
        {"ToolButton8", 0, "このツールについて"},
    };
    int lastX = -1;
    for (const Expected& e : buttons) {
        SCOPED_TRACE(e.name);
        auto* button = form1->findChild<TToolButton*>(QString::fromLatin1(e.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Tag(), e.tag);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(e.hint));
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_GT(button->x(), lastX);
        lastX = button->x();
    }
    EXPECT_LT(form1->Label3->x(), form1->SpinEdit1->x());
    EXPECT_LT(form1->SpinEdit1->x(), form1->SpinEdit2->x());
    EXPECT_LT(form1->SpinEdit2->x(), form1->ToolButton2->x());
    EXPECT_LT(form1->Label2->x(), form1->SpinEdit3->x());
    EXPECT_LT(form1->tbDecPhotoNo->x(), form1->SpinEdit5->x());
    EXPECT_LT(form1->SpinEdit5->x(), form1->tbIncPhotoNo->x());
    EXPECT_EQ(form1->Label3->text(), QStringLiteral("バナーサイズ"));
    EXPECT_EQ(form1->Label2->text(), QStringLiteral("切り取りブロック"));
}

TEST_F(MainWindow, SizeBoxesResizeTheFrameAtEveryKeystroke)
{
    form1->SpinEdit1->SetText(QStringLiteral("3"));
    EXPECT_EQ(form1->TrackBox1->Width(), 3);
    form1->SpinEdit1->SetText(QStringLiteral("35"));
    EXPECT_EQ(form1->TrackBox1->Width(), 35);
    form1->SpinEdit2->SetValue(120);
    EXPECT_EQ(form1->TrackBox1->Height(), 120);
    EXPECT_EQ(form1->TrackBox1->Width(), 35);
}

TEST_F(MainWindow, DraggingTheFrameUpdatesTheSizeBoxesAsItGoes)
{
    TTrackBox* frame = form1->TrackBox1;
    // Hover over the bottom-right handle of the 600 x 200 frame, then drag it.
    SendMouse(frame, QEvent::MouseMove, QPoint(597, 197), Qt::NoButton);
    SendMouse(frame, QEvent::MouseButtonPress, QPoint(597, 197), Qt::LeftButton);
    SendMouse(frame, QEvent::MouseMove, QPoint(500, 150), Qt::LeftButton);
    EXPECT_EQ(form1->SpinEdit1->Value(), 500);
    EXPECT_EQ(form1->SpinEdit2->Value(), 150);
    SendMouse(frame, QEvent::MouseMove, QPoint(450, 120), Qt::LeftButton);
    EXPECT_EQ(form1->SpinEdit1->Value(), 450);
    EXPECT_EQ(form1->SpinEdit2->Value(), 120);
    SendMouse(frame, QEvent::MouseButtonRelease, QPoint(450, 120), Qt::NoButton);

    // A move leaves the size, and so the boxes, unchanged.
    SendMouse(frame, QEvent::MouseButtonPress, QPoint(100, 60), Qt::LeftButton);
    SendMouse(frame, QEvent::MouseMove, QPoint(130, 70), Qt::LeftButton);
    SendMouse(frame, QEvent::MouseButtonRelease, QPoint(130, 70), Qt::NoButton);
    EXPECT_EQ(frame->Left(), 70);
    EXPECT_EQ(frame->Top(), 26);
    EXPECT_EQ(form1->SpinEdit1->Value(), 450);
    EXPECT_EQ(form1->SpinEdit2->Value(), 120);
}

TEST_F(MainWindow, WheelScrollsThirtyPixelsPerEventWithinTheRange)
{
    TScrollBox* box = form1->ScrollBox1;
    box->SetHorzRange(3000);
    box->SetVertRange(1000);
    box->SetHorzPosition(40);
    box->SetVertPosition(100);
    const int bottom = 1000 - box->Client()->height();
    ASSERT_GT(bottom, 200);

    struct Step {
        int delta;
        int expected;
    };
    const Step steps[] = {{120, 70},   {-120, 100}, {0, 130}, {1, 100},
                          {-480, 130}, {240, 100},  {120, 70}};
    for (const Step& s : steps) {
        SendWheel(form1->Image1, s.delta);
        EXPECT_EQ(box->VertPosition(), s.expected) << "delta " << s.delta;
    }
    box->SetVertPosition(10);
    SendWheel(form1->Image1, 120);
    EXPECT_EQ(box->VertPosition(), 0);
    box->SetVertPosition(bottom - 10);
    SendWheel(form1->TrackBox1, -120);
    EXPECT_EQ(box->VertPosition(), bottom);
    EXPECT_EQ(box->HorzPosition(), 40);
    // The wheel over a size box scrolls the picture too and leaves the box alone.
    box->SetVertPosition(100);
    SendWheel(form1->SpinEdit1, 120);
    EXPECT_EQ(box->VertPosition(), 70);
    EXPECT_EQ(form1->SpinEdit1->Value(), 600);
}

TEST_F(MainWindow, DoubleClickWhileScrolledPutsTheFrameAtTheVisibleTopLeft)
{
    TScrollBox* box = form1->ScrollBox1;
    box->SetHorzRange(3000);
    box->SetVertRange(2000);
    box->SetHorzPosition(300);
    box->SetVertPosition(500);
    // The frame scrolled with the picture.
    EXPECT_EQ(form1->TrackBox1->Left(), 40 - 300);
    EXPECT_EQ(form1->TrackBox1->Top(), 16 - 500);
    DoubleClick(form1->Image1, Qt::LeftButton, QPoint(700, 300));
    EXPECT_EQ(form1->TrackBox1->Left(), 0);
    EXPECT_EQ(form1->TrackBox1->Top(), 0);
    EXPECT_EQ(form1->TrackBox1->Width(), 600);
    EXPECT_EQ(form1->TrackBox1->Height(), 200);
}

TEST_F(MainWindow, AboutBoxIsPlainWithTwoLines)
{
    form1->ToolButton8->click();
    ASSERT_EQ(Boxes.size(), 1u);
    const TMessageRequest& box = Boxes[0];
    EXPECT_EQ(box.Kind, TMessageKind::Plain);
    EXPECT_FALSE(box.YesNo);
    EXPECT_EQ(box.Title, QStringLiteral("ヘッダー画像切取補助ツール Sorakumo 6号"));
    const QStringList lines = box.Text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("ヘッダー画像切取補助ツール Sorakumo 6号 ver.20100501"));
    EXPECT_TRUE(
        lines[1].startsWith(QString(6, QChar(0x3000)) + QStringLiteral("By Sorakumo with ")));
    EXPECT_NE(lines[1].at(6), QChar(0x3000));
    EXPECT_TRUE(lines[1].endsWith(QLatin1Char('.')));
}

TEST_F(MainWindow, ClosingIsNeverRefused)
{
    EXPECT_TRUE(form1->close());
}

} // namespace
