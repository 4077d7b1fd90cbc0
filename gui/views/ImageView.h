#pragma once

#include "core/Banner.h"

#include <QWidget>

// Shows a picture at 1:1 (or scaled by any other scale) from its top-left corner,
// painting only the exposed part; the picture is shared, never copied to a pixmap.
class TImageView : public QWidget {
    Q_OBJECT
public:
    explicit TImageView(QWidget* parent = nullptr);

    const TBanner& Picture() const { return FPicture; }
    void SetPicture(const TBanner& picture);
    double Scale() const { return FScale; }
    void SetScale(double scale);

signals:
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TBanner FPicture;
    // A scaled banner's pixels, resampled once when it is set rather than at each paint.
    QImage FScaledPixels;
    double FScale = 1.0;
};
