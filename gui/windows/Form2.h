#pragma once

#include <QImage>
#include <QWidget>

class TBannerStore;

class QStatusBar;
class QTabWidget;
class QToolBar;
class TImageView;
class TScrollBox;
class TSpinEdit;
class TToolButton;

// The banner preview window: one stored banner chosen by number, or all of them
// stacked top to bottom. It only reads the banner store it is given, which outlives it.
// It is created hidden and no command of the program opens it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(const TBannerStore& banners, QWidget* parent = nullptr);
    ~TForm2() override;

    // Handlers, public so that the tests can reach them.
    void SpinEdit1Change();
    void ToolButton1Click(QObject* Sender);
    void ToolButton4Click();
    void BuildStackedView();

    const QImage& StackBitmap() const { return FStackBitmap; }

    QToolBar* ToolBar1 = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TSpinEdit* SpinEdit1 = nullptr;
    TToolButton* ToolButton2 = nullptr;
    TToolButton* ToolButton4 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    TImageView* Image1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TImageView* Image2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

private:
    void CreateControls();
    void ConnectHandlers();

    const TBannerStore& FBanners;
    // The stacked picture, kept between builds: a rebuild paints over it.
    QImage FStackBitmap;
};
