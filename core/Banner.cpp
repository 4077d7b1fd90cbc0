#include "core/Banner.h"

#include "core/BannerError.h"
#include "imaging/RectOverlap.h"
#include "imaging/Resample.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QPainter>
#include <QRegion>

#include <cstring>

TBanner::TBanner(QImage source, QRect rect) : TBanner(std::move(source), rect, rect.size()) {}

TBanner::TBanner(QImage source, QRect rect, QSize size)
    : FSource(std::move(source)), FRect(rect), FSize(size)
{
    if (FRect.isEmpty() || FSize.isEmpty())
        *this = TBanner();
}

QRect TBanner::InsideSource() const
{
    // A rectangle that meets the picture starts within a banner's side of it, so the
    // translation cannot overflow.
    const QRect inside = RectOverlap(FRect, FSource.rect());
    return inside.isEmpty() ? QRect() : inside.translated(-FRect.topLeft());
}

namespace {

// QImage gives a null image when the memory cannot be had.
QImage Allocated(QImage image, QSize size)
{
    if (image.isNull())
        throw EBannerError(
            QCoreApplication::translate("Banner", "バナーの画像を作成できません (幅 %1 × 高さ %2)")
                .arg(size.width())
                .arg(size.height())
                .toStdString());
    return image;
}

} // namespace

QImage TBanner::Resampled(int threads) const
{
    QImage image = Allocated(ResampledRegion(FSource, FRect, FSize, threads), FSize);
    image.setColorSpace(FSource.colorSpace());
    return image;
}

QImage TBanner::ToImageWithAlpha(int threads) const
{
    if (IsEmpty() || !FSource.hasAlphaChannel())
        return ToImage(threads);
    if (IsScaled())
        return Resampled(threads);
    QImage image = Allocated(QImage(Size(), QImage::Format_ARGB32), Size());
    image.fill(Qt::white);
    image.setColorSpace(FSource.colorSpace());
    const QRect inside = InsideSource();
    if (inside.isEmpty())
        return image;
    // Copied row by row, so that the stored colours of transparent pixels stay as they are.
    const QImage part = Allocated(
        FSource.copy(inside.translated(FRect.topLeft())).convertToFormat(QImage::Format_ARGB32),
        inside.size());
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(image.scanLine(inside.y() + y) + qsizetype(inside.x()) * 4,
                    part.constScanLine(y), qsizetype(part.width()) * 4);
    return image;
}

QImage TBanner::ToImage(int threads) const
{
    if (IsEmpty())
        return QImage();
    if (IsScaled()) {
        QImage image = Resampled(threads);
        if (!image.hasAlphaChannel())
            return image;
        // Transparent pixels go over white, as a plain banner's do.
        QImage opaque = Allocated(QImage(Size(), QImage::Format_RGB32), Size());
        opaque.fill(Qt::white);
        opaque.setColorSpace(image.colorSpace());
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        return opaque;
    }
    // The common case, the whole rectangle inside an RGB32 picture: one copy.
    const bool plainCopy =
        FSource.format() == QImage::Format_RGB32 && RectOverlap(FRect, FSource.rect()) == FRect;
    QImage image =
        Allocated(plainCopy ? FSource.copy(FRect) : QImage(Size(), QImage::Format_RGB32), Size());
    if (!plainCopy) {
        {
            QPainter painter(&image);
            Paint(painter, image.rect());
        }
        // The copy above keeps it; the painted pixels are the picture's too.
        image.setColorSpace(FSource.colorSpace());
    }
    return image;
}

void TBanner::Paint(QPainter& painter, const QRect& exposed) const
{
    const QRect area = exposed & QRect(QPoint(0, 0), Size());
    if (area.isEmpty())
        return;
    if (IsScaled()) {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area.topLeft(), ToImage(), area);
        painter.restore();
        return;
    }
    const QRect copied = area & InsideSource();

    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A picture with transparency goes over white, as the area outside it.
    const bool overWhite = FSource.hasAlphaChannel();
    if (overWhite)
        painter.fillRect(area, Qt::white);
    else if (copied != area) {
        for (const QRect& white : QRegion(area).subtracted(QRegion(copied)))
            painter.fillRect(white, Qt::white);
    }
    if (overWhite)
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!copied.isEmpty())
        painter.drawImage(copied.topLeft(), FSource, copied.translated(FRect.topLeft()));
    painter.restore();
}
