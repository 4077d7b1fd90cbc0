#pragma once

#include <QRect>

class TScrollBox;
class TTrackBox;

// The selection frame, a child of the scroll box's visible area, in picture
// coordinates (FrameInPicture with the view's scroll positions).
QRect PictureFrame(const TScrollBox& view, const TTrackBox& frame);

// Scrolls the view the least that brings the frame into sight (ShowWithLeastScroll);
// the frame moves with the picture, so its place in the picture stays.
void ScrollToShowFrame(TScrollBox& view, const TTrackBox& frame);
