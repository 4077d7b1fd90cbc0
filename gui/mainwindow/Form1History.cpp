// The main window's undo and redo commands, the work of TEditRecorder.
#include "gui/mainwindow/Form1.h"

#include "controls/TrackBox.h"
#include "gui/mainwindow/BannerCommands.h"
#include "gui/mainwindow/EditRecorder.h"
#include "gui/support/Commands.h"
#include "gui/windows/Form3.h"
#include "gui/windows/OverviewForm.h"

#include <QAction>

void TForm1::ConnectHistory()
{
    UndoCommand =
        AddCommand(this, tr("元に戻す"), [this] { FRecorder->Undo(); }, {Qt::CTRL | Qt::Key_Z});
    RedoCommand = AddCommand(this, tr("やり直す"), [this] { FRecorder->Redo(); },
                             {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y});
    // A cut shows the display window, which may take the keyboard: the keys work there too.
    FDisplay.addAction(UndoCommand);
    FDisplay.addAction(RedoCommand);
    // A press on the frame, or in the overview, starts a drag step; the release ends it.
    FRecorder->WatchDragsOn(TrackBox1);
    FRecorder->WatchDragsOn(FOverview);
    connect(FRecorder, &TEditRecorder::Changed, this, &TForm1::UpdateCommands);
    connect(FRecorder, &TEditRecorder::StoreRestored, FCommands, &TBannerCommands::ShowStoreEnd);
}
