// The main window's suggested-place command: the frame moved, at its size, over the
// picture's most interesting region.
#include "gui/mainwindow/Form1.h"

#include "gui/mainwindow/EditRecorder.h"
#include "gui/mainwindow/FrameController.h"
#include "imaging/AttentionPlace.h"

void TForm1::tbSuggestPlaceClick()
{
    if (FSourceBitmap.isNull())
        return;
    const auto undoStep = FRecorder->FrameScope();
    const QSize frame = FFrame->FramePictureRect().size();
    FFrame->SetFramePictureRect(QRect(AttentionPlace(ShownAttentionMap(), frame), frame));
    KeepFrameInSight();
    UpdateStatusFrame();
}

TAttentionMap TForm1::ShownAttentionMap() const
{
    return AttentionMapOfLoaded(FPictureFileName, OrientationRule(), FSourceBitmap);
}
