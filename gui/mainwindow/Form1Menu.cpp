// The main window's menu bar and its keyboard shortcuts window.
#include "gui/mainwindow/Form1.h"

#include "core/ScaledRegion.h"
#include "gui/dialogs/PlaceDialog.h"
#include "gui/dialogs/ShortcutsWindow.h"
#include "gui/mainwindow/EditRecorder.h"
#include "gui/mainwindow/FrameController.h"
#include "gui/mainwindow/MainMenu.h"
#include "gui/support/Commands.h"
#include "gui/toolbar/SizePresetBox.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/StatusLine.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>

void TForm1::CreateMainMenu()
{
    QuitCommand = AddCommand(this, tr("終了"), [this] { close(); }, {QKeySequence::Quit});
    ShortcutsCommand =
        AddCommand(this, tr("キーボードショートカット"), [this] { ShowShortcuts(); }, {Qt::Key_F1});
    PlaceCommand = AddCommand(this, tr("選択枠の位置を入力…"), [this] { EnterFramePlace(); },
                              {Qt::CTRL | Qt::Key_L});
    connect(StatusLine1, &TStatusLine::FramePlaceClicked, this,
            GuardedSlot([this] { EnterFramePlace(); }));
    CreateOverlayCommands();
    TMenuCommands commands;
    const auto command = [](TToolButton* button) { return button->defaultAction(); };
    commands.File = {command(ToolButton1), command(ToolButton12), command(ToolButton16), nullptr,
                     QuitCommand};
    commands.Edit = {UndoCommand,  RedoCommand,          nullptr, CopyCommand, nullptr,
                     PlaceCommand, command(ToolButton13)};
    commands.View = {ZoomInCommand,
                     ZoomOutCommand,
                     FitZoomCommand,
                     ActualSizeCommand,
                     nullptr,
                     command(tbOverview),
                     command(tbFindFrame),
                     command(ToolButton9),
                     command(tbFollowOrientation),
                     nullptr,
                     GuidesCommand,
                     SafeZonesCommand};
    commands.Dimming = DimCommands;
    commands.Banner = {command(ToolButton2),
                       command(ToolButton3),
                       command(ToolButton6),
                       command(ToolButton14),
                       nullptr,
                       command(tbDecPhotoNo),
                       command(tbIncPhotoNo),
                       command(ToolButton15),
                       nullptr,
                       command(tbScaledFrame),
                       command(tbSuggestPlace)};
    commands.Help = {ShortcutsCommand, nullptr, command(ToolButton8)};
    commands.Sizes = SizePresetBox1;
    MainMenu1 = NewMainMenu(this, commands);
    layout()->setMenuBar(MainMenu1);
}

std::vector<TKeyHint> TForm1::KeyHints() const
{
    return {{tr("← ↑ → ↓"), tr("選択枠を 1 ピクセル移動")},
            {tr("Shift+← ↑ → ↓"), tr("選択枠を 10 ピクセル移動")},
            {tr("Ctrl+ホイール"), tr("拡大・縮小")}};
}

void TForm1::ShowShortcuts()
{
    if (!FShortcuts)
        FShortcuts = new TShortcutsWindow(this);
    const std::vector<TKeyHint> hints = KeyHints();
    FShortcuts->Fill(MainMenu1, hints);
    FShortcuts->show();
    FShortcuts->raise();
    FShortcuts->activateWindow();
}

void TForm1::EnterFramePlace()
{
    TPlaceDialog dialog(FFrame->FramePictureRect(),
                        FFrame->Scaled() ? FFrame->BannerSize() : QSize(), this);
    if (dialog.exec() == QDialog::Accepted)
        PlaceFrame(dialog.FramePictureRect());
}

void TForm1::PlaceFrame(const QRect& FramePictureRect)
{
    const auto undoStep = FRecorder->FrameScope();
    QRect place = FramePictureRect;
    if (FFrame->Scaled())
        place.setSize(RegionForWidth(place.width(), FFrame->BannerSize(), FSourceBitmap.size()));
    FFrame->SetFramePictureRect(place);
    KeepFrameInSight();
}
