// The scaled-frame command and its place in the settings file; the frame itself is
// TFrameController's.
#include "gui/mainwindow/Form1.h"

#include "gui/mainwindow/EditRecorder.h"
#include "gui/mainwindow/FrameController.h"
#include "kwlib/KWIniFile.h"

namespace {

const char* const kScaledFrameKey = "ScaledFrame";

} // namespace

void TForm1::SetScaledFrame(bool on)
{
    const auto undoStep = FRecorder->FrameScope();
    FFrame->SetScaled(on);
    UpdateCommands();
}

void TForm1::StoreScaledFrameSetting()
{
    // Written at a change only, so that a settings file gets the line once it matters.
    if (FFrame->Scaled() == FStoredScaledFrame || !FIniFile)
        return;
    FStoredScaledFrame = FFrame->Scaled();
    FIniFile->WriteString(kScaledFrameKey, FStoredScaledFrame ? "True" : "False");
}

void TForm1::RestoreScaledFrameSetting()
{
    FStoredScaledFrame = FIniFile->ReadString(kScaledFrameKey) == "True";
    SetScaledFrame(FStoredScaledFrame);
}
