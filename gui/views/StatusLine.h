#pragma once

#include <QSize>
#include <QStatusBar>

class QLabel;

// The line under the picture view: the picture's file name and size, the frame's place
// in picture pixels, the number of stored banners and the view's zoom. A passing message (such as
// the name of a file just saved) covers the picture's name for a few seconds; the frame and the
// count stay in view.
class TStatusLine : public QStatusBar {
    Q_OBJECT
public:
    // How long a passing message stays.
    static constexpr int MessageTimeout = 5000;

    explicit TStatusLine(QWidget* parent = nullptr);

    // An empty name: no picture.
    void SetPicture(const QString& fileName, QSize size);
    // Picture coordinates: the scroll position plus the frame's place may pass the int range.
    void SetFrame(qint64 left, qint64 top, int width, int height);
    // A scaled frame: its place and region, the banner size cut from it and the scale.
    void SetScaledFrame(qint64 left, qint64 top, QSize region, QSize banner);
    void SetBannerCount(int count);
    // The picture view's zoom as a percentage.
    void SetZoom(double zoom);
    // The current banner's size on disk as it would be saved: bytes, and the quality a
    // size cap chose (0: no cap, not shown); a measure under way; a reason it cannot be
    // saved; nothing.
    void SetSavedSize(qint64 bytes, int quality);
    void SetSavedSizeMeasuring();
    void SetSavedSizeFailed(const QString& reason);
    void ClearSavedSize();
    // "保存しました: <path>" as a passing message.
    void ShowSaved(const QString& path);

    QString PictureText() const;
    QString FrameText() const;
    QString CountText() const;
    QString ZoomText() const;
    QString SavedSizeText() const;

signals:
    // A click on the frame's place, which asks for a place to type.
    void FramePlaceClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* FPicture = nullptr;
    QLabel* FFrame = nullptr;
    QLabel* FCount = nullptr;
    QLabel* FZoom = nullptr;
    QLabel* FSavedSize = nullptr;
};
