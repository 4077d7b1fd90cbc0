#include "gui/views/ImageView.h"

#include "core/ZoomGeometry.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <cstring>
#include <vector>

namespace {

// The pieces a smoothly scaled paint is drawn in, on a fixed grid of the view. Qt's
// bilinear scaling steps along each span from its start, so spans that always start at
// the same place give the same pixels, whatever part is exposed. Fewer than 96 lines,
// so that Qt draws each piece on this thread: handing pieces to its thread pool costs
// more than it gains on a busy machine.
constexpr int kPieceWidth = 2048;
constexpr int kPieceHeight = 64;

int GridStart(int coord, int step)
{
    return coord >= 0 ? coord / step * step : -((-coord + step - 1) / step * step);
}

} // namespace

TImageView::TImageView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TImageView::ContentSize() const
{
    return ScaledSize(FPicture.Size(), FScale);
}

void TImageView::SetPicture(const TBanner& picture)
{
    const QRect before(QPoint(0, 0), ContentSize());
    FScaledPixels = picture.IsScaled() ? picture.ToImage() : QImage();
    FPicture = picture;
    FCopies.reset();
    DropZoomedCopy();
    update(before.united(QRect(QPoint(0, 0), ContentSize())));
}

void TImageView::SetScale(double scale)
{
    scale = ClampedZoom(scale);
    if (scale == FScale)
        return;
    FScale = scale;
    DropZoomedCopy();
    update();
}

TReducedCopies& TImageView::Copies()
{
    if (!FCopies) {
        // The whole picture shown as it is: its copies are made from it directly, with
        // no full-size copy. A banner is made into pixels once.
        const bool wholePicture =
            !FPicture.IsScaled() && FPicture.Rect() == FPicture.Source().rect();
        FCopies.emplace(wholePicture          ? FPicture.Source()
                        : FPicture.IsScaled() ? FScaledPixels
                                              : FPicture.ToImageWithAlpha());
    }
    return *FCopies;
}

void TImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (FScale == 1.0) {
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
        return;
    }
    const QRect content(QPoint(0, 0), ContentSize());
    for (const QRect& r : QRegion(exposed).subtracted(content))
        painter.fillRect(r, palette().window());
    const QRect inside = exposed & content;
    if (inside.isEmpty())
        return;
    if (FScale < 1.0)
        PaintReduced(painter, inside);
    else
        PaintEnlarged(painter, inside);
}

namespace {

// The part `inside` of the view drawn smoothly from `level`, which is the picture scaled
// by (scaleX, scaleY) away from the view, in the pieces of the view's fixed grid.
void DrawReducedPieces(QPainter& painter, const QRect& inside, const QImage& level, double scaleX,
                       double scaleY)
{
    const bool overWhite = level.hasAlphaChannel();
    QImage piece(kPieceWidth, kPieceHeight, QImage::Format_RGB32);
    for (int top = GridStart(inside.top(), kPieceHeight); top <= inside.bottom();
         top += kPieceHeight) {
        for (int left = GridStart(inside.left(), kPieceWidth); left <= inside.right();
             left += kPieceWidth) {
            if (overWhite)
                piece.fill(Qt::white);
            {
                QPainter piecePainter(&piece);
                if (!overWhite)
                    piecePainter.setCompositionMode(QPainter::CompositionMode_Source);
                piecePainter.setRenderHint(QPainter::SmoothPixmapTransform);
                piecePainter.setTransform(QTransform(scaleX, 0, 0, scaleY, -left, -top));
                piecePainter.drawImage(0, 0, level);
            }
            const QRect part = inside & QRect(left, top, kPieceWidth, kPieceHeight);
            painter.save();
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(part.topLeft(), piece, part.translated(-left, -top));
            painter.restore();
        }
    }
}

} // namespace

void TImageView::PaintReduced(QPainter& painter, const QRect& inside)
{
    TReducedCopies& copies = Copies();
    const QImage& level = copies.Level(copies.LevelFor(FScale));
    // Level pixels to view pixels: the level is the picture at level / picture size.
    const double scaleX = FScale * FPicture.Width() / level.width();
    const double scaleY = FScale * FPicture.Height() / level.height();
    const bool overWhite = level.hasAlphaChannel();
    if (overWhite)
        painter.fillRect(inside, Qt::white);
    else
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (scaleX == 1.0 && scaleY == 1.0) {
        // A level at the zoom itself (a half, a quarter...): copied as it is.
        painter.drawImage(inside.topLeft(), level, inside);
        return;
    }
    if (FZoomed.isNull() && FZoomedFuture.isValid() && FZoomedFuture.isFinished())
        FZoomed = FZoomedFuture.result();
    if (!FZoomed.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(inside.topLeft(), FZoomed, inside);
        return;
    }
    // The first paint at this zoom scales what it shows; the whole view at the zoom is
    // made meanwhile on a worker, piece for piece as here, for the paints that follow.
    const QSize content = ContentSize();
    if (!FZoomedFuture.isValid() && 4.0 * content.width() * content.height() <=
                                        kZoomedShare * FPicture.Width() * 4.0 * FPicture.Height()) {
        FZoomedFuture = QtConcurrent::run([level, scaleX, scaleY, content] {
            QImage zoomed(content, QImage::Format_RGB32);
            if (zoomed.isNull())
                return zoomed;
            QPainter zoomedPainter(&zoomed);
            DrawReducedPieces(zoomedPainter, zoomed.rect(), level, scaleX, scaleY);
            return zoomed;
        });
    }
    DrawReducedPieces(painter, inside, level, scaleX, scaleY);
}

bool TImageView::WaitForZoomedCopy()
{
    if (FZoomed.isNull() && FZoomedFuture.isValid())
        FZoomed = FZoomedFuture.result();
    return !FZoomed.isNull();
}

void TImageView::DropZoomedCopy()
{
    // A copy still being made is left to finish; its result is not taken.
    FZoomed = QImage();
    FZoomedFuture = QFuture<QImage>();
}

void TImageView::PaintEnlarged(QPainter& painter, const QRect& inside) const
{
    const QRect pictureRect(PicturePixelAtView(inside.topLeft(), FScale),
                            PicturePixelAtView(inside.bottomRight(), FScale));
    const QImage shown = ShownPixels(pictureRect);
    QImage view(inside.size(), QImage::Format_RGB32);
    if (shown.isNull() || view.isNull())
        return;
    std::vector<int> columns(size_t(inside.width()));
    for (int i = 0; i < inside.width(); ++i)
        columns[size_t(i)] = PicturePixelAtView(inside.left() + i, FScale) - pictureRect.left();
    const size_t lineBytes = size_t(inside.width()) * sizeof(QRgb);
    int lastRow = -1;
    for (int j = 0; j < inside.height(); ++j) {
        auto* line = reinterpret_cast<QRgb*>(view.scanLine(j));
        const int row = PicturePixelAtView(inside.top() + j, FScale) - pictureRect.top();
        if (row == lastRow) {
            std::memcpy(line, view.constScanLine(j - 1), lineBytes);
            continue;
        }
        const auto* source = reinterpret_cast<const QRgb*>(shown.constScanLine(row));
        for (int i = 0; i < inside.width(); ++i)
            line[i] = source[columns[size_t(i)]];
        lastRow = row;
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(inside.topLeft(), view);
}

QImage TImageView::ShownPixels(const QRect& rect) const
{
    if (!FScaledPixels.isNull())
        return FScaledPixels.copy(rect);
    return TBanner(FPicture.Source(), rect.translated(FPicture.Rect().topLeft())).ToImage();
}

void TImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    // Only the left button's double-click is the command.
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

#include "moc_ImageView.cpp"
