// The main window's suggested-place command: the frame moved, at its size, over the
// picture's most interesting region.
#include "gui/mainwindow/Form1.h"

#include "imaging/AttentionPlace.h"

void TForm1::tbSuggestPlaceClick()
{
    if (FSourceBitmap.isNull())
        return;
    const TUndoScope undoStep = FrameUndoScope();
    const QSize frame = FrameRect().size();
    SetFrameRect(QRect(AttentionPlace(ShownAttentionMap(), frame), frame));
    KeepFrameInSight();
    UpdateStatusFrame();
}

TAttentionMap TForm1::ShownAttentionMap() const
{
    return AttentionMapOfLoaded(FPictureFileName, OrientationRule(), FSourceBitmap);
}
