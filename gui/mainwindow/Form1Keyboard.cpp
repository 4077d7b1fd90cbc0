// The main window's keyboard commands, the clipboard, the status line and the settings
// kept between runs besides the four boxes.
#include "gui/mainwindow/Form1.h"

#include "controls/TrackBox.h"
#include "gui/mainwindow/EditRecorder.h"
#include "gui/mainwindow/FrameController.h"
#include "gui/support/Commands.h"
#include "gui/support/ErrorDisplay.h"
#include "gui/views/FrameOverlay.h"
#include "gui/views/ScrollBox.h"
#include "gui/views/StatusLine.h"
#include "gui/windows/Form3.h"
#include "kwlib/KWIniFile.h"
#include "settings/ProgramSettings.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTextEdit>

namespace {

constexpr int kNudgeStep = 1;
constexpr int kShiftNudgeStep = 10;

// A box the user types in keeps its arrow keys: they move its cursor or step its value.
bool IsTextInput(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(widget) ||
            qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget))
            return true;
    return false;
}

} // namespace

void TForm1::ConnectKeyboard()
{
    // The tool bar's keys are on its commands (CreateControls); copying has no button.
    CopyCommand = AddCommand(this, tr("バナーをコピー"), [this] { FDisplay.CopyToClipboard(); },
                             {Qt::CTRL | Qt::Key_C});
    // The picture view has the keyboard at start, so that the arrows move the frame.
    ScrollBox1->setFocus();
    UpdateStatusFrame();
}

bool TForm1::FilterKeys(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this || IsTextInput(widget) || IsTextInput(QApplication::focusWidget()))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    bool handled = false;
    Guarded([&] { handled = NudgeFrame(key->key(), key->modifiers()); });
    return handled;
}

bool TForm1::NudgeFrame(int Key, Qt::KeyboardModifiers Modifiers)
{
    const Qt::KeyboardModifiers modifiers = Modifiers & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return false;
    const int step = modifiers == Qt::ShiftModifier ? kShiftNudgeStep : kNudgeStep;
    int dx = 0;
    int dy = 0;
    switch (Key) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        return false;
    }
    const auto undoStep = FRecorder->FrameScope(TEditStep::TRun::Nudge);
    FFrame->MoveFrameBy(QPoint(dx, dy));
    KeepFrameInSight();
    return true;
}

void TForm1::KeepFrameInSight()
{
    FFrame->KeepFrameInSight();
}

void TForm1::UpdateStatusFrame()
{
    // The frame's own size, as set: a side of 0 or less shows as it is.
    const QRect frame = FFrame->FramePictureRect();
    if (FFrame->Scaled())
        StatusLine1->SetScaledFrame(frame.x(), frame.y(), frame.size(), FFrame->BannerSize());
    else
        StatusLine1->SetFrame(frame.x(), frame.y(), frame.width(), frame.height());
}

void TForm1::RegisterRememberedSettings()
{
    // Stored under "<name>.<property>", after the boxes; a file from an older version
    // simply lacks these blocks and the design values stay.
    OpenPictureDialog1.setObjectName(QStringLiteral("OpenPictureDialog1"));
    SavePictureDialog1.setObjectName(QStringLiteral("SavePictureDialog1"));
    FIniFile->AddComponent(&OpenPictureDialog1, "InitialDir");
    FIniFile->AddComponent(&SavePictureDialog1, "InitialDir");
    FIniFile->AddComponent(&SavePictureDialog1, "FilterIndex");
    FIniFile->AddComponent(TrackBox1, "TrackColor");
    SaveAllDialog1.setObjectName(QStringLiteral("SaveAllDialog1"));
    FIniFile->AddComponent(&SaveAllDialog1, "InitialDir");
    FIniFile->AddComponent(&SaveAllDialog1, "Format");
    AddExportChoices(*FIniFile, ExportOptions1);
    for (const char* property : {"GuidesVisible", "DimPercent", "SafeZonesVisible"})
        FIniFile->AddComponent(FrameOverlay1, property);
}

void TForm1::ApplyRememberedSettings()
{
    if (!TrackBox1->TrackColor().isValid())
        TrackBox1->SetTrackColor(Qt::black);
    // The colour dialog starts from the frame's colour.
    ColorDialog1.Color = TrackBox1->TrackColor();
    if (SavePictureDialog1.FilterIndex < 1 ||
        SavePictureDialog1.FilterIndex > TSavePictureDialog::FilterCount())
        SavePictureDialog1.FilterIndex = 1;
}
