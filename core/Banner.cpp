#include "core/Banner.h"

#include "core/BannerError.h"

#include <QPainter>
#include <QRegion>

TBanner::TBanner(QImage source, QRect rect) : FSource(std::move(source)), FRect(rect)
{
    if (FRect.isEmpty())
        *this = TBanner();
}

QRect TBanner::InsideSource() const
{
    return (FRect & FSource.rect()).translated(-FRect.topLeft());
}

QImage TBanner::ToImage() const
{
    if (IsEmpty())
        return QImage();
    // The common case, the whole rectangle inside an RGB32 picture: one copy.
    const bool plainCopy =
        FSource.format() == QImage::Format_RGB32 && FSource.rect().contains(FRect);
    QImage image = plainCopy ? FSource.copy(FRect) : QImage(Size(), QImage::Format_RGB32);
    // QImage gives a null image when the memory cannot be had.
    if (image.isNull())
        throw EBannerError(
            QString::asprintf("バナーの画像を作成できません (幅 %d × 高さ %d)", Width(), Height())
                .toStdString());
    if (!plainCopy) {
        QPainter painter(&image);
        Paint(painter, image.rect());
    }
    return image;
}

void TBanner::Paint(QPainter& painter, const QRect& exposed) const
{
    const QRect area = exposed & QRect(QPoint(0, 0), Size());
    if (area.isEmpty())
        return;
    const QRect copied = area & InsideSource();

    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (copied != area) {
        for (const QRect& white : QRegion(area).subtracted(QRegion(copied)))
            painter.fillRect(white, Qt::white);
    }
    if (!copied.isEmpty())
        painter.drawImage(copied.topLeft(), FSource, copied.translated(FRect.topLeft()));
    painter.restore();
}
