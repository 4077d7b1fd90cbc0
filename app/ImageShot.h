#pragma once

#include <QWidget>

class TImageView;

// The banner display window: a small always-on-top tool window that shows one banner
// at 1:1. It has no logic of its own; the main window sets its picture and size.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    void SetClientWidth(int width);
    void SetClientHeight(int height);

    TImageView* Image1 = nullptr;
};

extern TForm3* Form3;
