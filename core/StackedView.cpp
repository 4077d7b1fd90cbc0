#include "core/StackedView.h"

#include "core/BannerError.h"

#include <QCoreApplication>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <climits>

QSize StackedSize(const TBannerStore& banners)
{
    if (banners.IsEmpty())
        return QSize(0, 0);
    qint64 height = -kStackGap;
    int width = 0;
    for (const TBanner& banner : banners) {
        height += qint64(banner.Height()) + kStackGap;
        width = std::max(width, banner.Width());
    }
    if (height > INT_MAX)
        throw EBannerError(QCoreApplication::translate(
                               "StackedView", "積み重ねた画像が大きすぎます (幅 %1 × 高さ %2)")
                               .arg(width)
                               .arg(height)
                               .toStdString());
    return QSize(width, int(height));
}

QImage BuildStackedView(const QImage& previous, const TBannerStore& banners)
{
    const QSize size = StackedSize(banners);
    if (size.isEmpty())
        return QImage();

    // The same size as before: paint over a copy of the previous picture. Otherwise
    // start white and put back what the previous picture held where they overlap.
    const bool sameSize = previous.size() == size && previous.format() == QImage::Format_RGB32;
    QImage stack = sameSize ? previous : QImage(size, QImage::Format_RGB32);
    if (sameSize)
        stack.detach();
    // QImage gives a null image when the memory cannot be had.
    if (stack.isNull())
        throw EBannerError(QCoreApplication::translate(
                               "StackedView", "積み重ねた画像を作成できません (幅 %1 × 高さ %2)")
                               .arg(size.width())
                               .arg(size.height())
                               .toStdString());

    QPainter painter(&stack);
    if (!sameSize) {
        painter.fillRect(stack.rect(), Qt::white);
        if (!previous.isNull()) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPoint(0, 0), previous, previous.rect() & stack.rect());
        }
    }
    qint64 top = 0;
    for (const TBanner& banner : banners) {
        painter.setTransform(QTransform::fromTranslate(0, qreal(top)));
        banner.Paint(painter, QRect(QPoint(0, 0), banner.Size()));
        top += qint64(banner.Height()) + kStackGap;
    }
    painter.end();
    return stack;
}
