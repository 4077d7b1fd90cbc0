#pragma once

#include <QWidget>

class TImageView;

// The banner display window: a small always-on-top tool window that shows one banner
// at 1:1. The main window sets its picture and size; the window itself only copies it
// to the clipboard.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    void SetClientWidth(int width);
    void SetClientHeight(int height);
    // Puts the banner shown here on the clipboard as an image (Ctrl+C here and in the
    // main window); with nothing shown, says so and leaves the clipboard alone.
    void CopyToClipboard();

    TImageView* Image1 = nullptr;
};
