#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>

class QSpinBox;

// The frame's place typed in picture pixels: its left and top edges, and with the scaled
// frame the region's width and height too, each of which takes the other along by the
// banner's aspect.
class TPlaceDialog : public QDialog {
    Q_OBJECT
public:
    // `banner` empty: the frame is the banner size and only its place can be typed.
    TPlaceDialog(const QRect& framePictureRect, QSize banner, QWidget* parent = nullptr);

    QRect FramePictureRect() const;

    QSpinBox* XBox = nullptr;
    QSpinBox* YBox = nullptr;
    QSpinBox* WidthBox = nullptr;
    QSpinBox* HeightBox = nullptr;

private:
    QSize FBanner;
    QSize FFrameSize;
};
