#pragma once

#include "BannerStore.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QToolBar;
class TImageView;
class TScrollBox;
class TSpinEdit;
class TToolButton;
class TTrackBox;

// The main window: the tool bar and the picture view with the selection frame.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    void RestoreSettings();

    // Handlers, public so that the other windows and the tests can reach them.
    void FormCloseQuery(bool& CanClose);
    void FormMouseWheel(int WheelDelta);
    void Image1DblClick();
    void ToolButton8Click();
    void SpinEdit2Change();
    void TrackBox1TrackChange(QObject* Sender, bool SZf);

    const QImage& SourceBitmap() const { return FSourceBitmap; }
    const TBannerStore& Banners() const { return FBanners; }

    QToolBar* ToolBar1 = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TToolButton* ToolButton12 = nullptr;
    QLabel* Label3 = nullptr;
    TSpinEdit* SpinEdit1 = nullptr;
    TSpinEdit* SpinEdit2 = nullptr;
    TToolButton* ToolButton2 = nullptr;
    TToolButton* ToolButton3 = nullptr;
    QLabel* Label2 = nullptr;
    TSpinEdit* SpinEdit3 = nullptr;
    TSpinEdit* SpinEdit4 = nullptr;
    TToolButton* ToolButton6 = nullptr;
    TToolButton* ToolButton14 = nullptr;
    TToolButton* tbDecPhotoNo = nullptr;
    TSpinEdit* SpinEdit5 = nullptr;
    TToolButton* tbIncPhotoNo = nullptr;
    TToolButton* ToolButton15 = nullptr;
    TToolButton* ToolButton9 = nullptr;
    TToolButton* ToolButton13 = nullptr;
    TToolButton* ToolButton8 = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TImageView* Image1 = nullptr;
    TTrackBox* TrackBox1 = nullptr;

signals:
    // The window has closed; the program entry ends the event loop on it.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void FormCreate();
    void UpdateImageArea();

    QImage FSourceBitmap;
    TBannerStore FBanners;
    bool FSyncing = false;
};

extern TForm1* Form1;
