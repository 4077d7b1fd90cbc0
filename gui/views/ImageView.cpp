#include "gui/views/ImageView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TImageView::TImageView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImageView::SetPicture(const TBanner& picture)
{
    const QRect before(0, 0, FPicture.Width(), FPicture.Height());
    FScaledPixels = picture.IsScaled() ? picture.ToImage() : QImage();
    FPicture = picture;
    update(before.united(QRect(0, 0, FPicture.Width(), FPicture.Height())));
}

void TImageView::SetScale(double scale)
{
    if (scale == FScale)
        return;
    FScale = scale;
    update();
}

void TImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QRect exposed = event->rect();
    if (FScale != 1.0) {
        // Enlarged pixels stay sharp squares; a reduced picture is smoothed.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, FScale < 1.0);
        painter.scale(FScale, FScale);
        exposed = painter.transform().inverted().mapRect(exposed).adjusted(-1, -1, 1, 1);
    }
    const QRect pictureArea(0, 0, FPicture.Width(), FPicture.Height());
    const QRegion outside = QRegion(exposed).subtracted(pictureArea);
    for (const QRect& r : outside)
        painter.fillRect(r, palette().window());
    const QRect inside = exposed.intersected(pictureArea);
    if (inside.isEmpty())
        return;
    if (FScaledPixels.isNull()) {
        FPicture.Paint(painter, inside);
    } else {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(inside.topLeft(), FScaledPixels, inside);
    }
}

void TImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    // Only the left button's double-click is the command.
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

#include "moc_ImageView.cpp"
