#pragma once

#include <QPointer>
#include <QWidget>

class TBanner;
class TImageView;

// The banner display window: a small tool window of the main window, kept above it (and
// only above it: not above the program's dialogs or other programs), that shows one
// banner at 1:1. The main window sets its picture and size; the window itself only
// copies it to the clipboard.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // Shows a banner at 1:1, or scaled down to fit the screen where it is larger (the
    // banner itself unchanged; the caption then says "縮小表示 N%"), the window sized to
    // it and kept on its screen.
    void ShowBanner(const TBanner& banner);
    // The window has no place of its own yet: the first banner shown while it is hidden
    // puts it beside `main`, once its size is the banner's and the main window's frame
    // is known.
    void PlaceBesideWhenShown(const QWidget* main) { FBeside = main; }
    // The window it belongs to and stays above, as a tool window of it: the window
    // system keeps it there from its first showing on.
    void SetOwnerWindow(QWidget* owner) { FOwner = owner; }
    // Puts the banner shown here on the clipboard as an image (Ctrl+C here and in the
    // main window); with nothing shown, says so and leaves the clipboard alone.
    void CopyToClipboard();

    TImageView* Image1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<const QWidget> FBeside;
    QPointer<QWidget> FOwner;
};
