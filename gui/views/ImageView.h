#pragma once

#include "core/Banner.h"
#include "imaging/ReducedCopies.h"

#include <QFuture>
#include <QImage>
#include <QWidget>

#include <optional>

// Shows a picture at a zoom from its top-left corner, painting only the exposed part;
// the picture is shared, never copied whole to a pixmap. The picture takes
// ContentSize() of the view (ScaledSize in core/ZoomGeometry.h); the rest is the window
// colour.
//  - At 1 the picture is painted pixel for pixel.
//  - Below 1 it is smooth: the exposed part is scaled bilinearly from the nearest reduced
//    copy at or above the resolution it needs (TReducedCopies), made on first use and
//    dropped with the picture; a level at the zoom itself is copied as it is. It is drawn
//    in pieces on a fixed grid of the view, so a part painted alone matches the same part
//    of a whole paint. At a zoom no copy has (30 %, say), the first paint starts a worker
//    that draws the whole picture at the zoom the same way, piece for piece; once it is
//    done, paints copy from it, the same pixels without scaling them again. It is dropped
//    with the zoom or the picture, and made only while it takes at most kZoomedShare of
//    the picture's bytes.
//  - Above 1 each picture pixel is a flat square: pixel (x, y) covers the view pixels
//    [floor(x * zoom), floor((x + 1) * zoom)) across and likewise down.
// Transparent pixels are shown over white, as is the area of a banner outside its picture.
class TImageView : public QWidget {
    Q_OBJECT
public:
    explicit TImageView(QWidget* parent = nullptr);

    const TBanner& Picture() const { return FPicture; }
    void SetPicture(const TBanner& picture);
    double Scale() const { return FScale; }
    // Any zoom from kMinZoom (1/16) to kMaxZoom (8); others are brought into that range.
    void SetScale(double scale);
    // The part of the view the picture takes at the current scale.
    QSize ContentSize() const;
    // The bytes of the reduced copies made so far.
    qsizetype ReducedBytes() const { return FCopies ? FCopies->BytesHeld() : 0; }
    // Waits for the picture at the current zoom being made on a worker (tests,
    // benchmarks); true when paints copy from it.
    bool WaitForZoomedCopy();

    static constexpr double kZoomedShare = 0.5;

signals:
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PaintReduced(QPainter& painter, const QRect& inside);
    void PaintEnlarged(QPainter& painter, const QRect& inside) const;
    // The banner's pixels in `rect` (banner coordinates) as painted at 1:1, RGB32.
    QImage ShownPixels(const QRect& rect) const;
    TReducedCopies& Copies();
    void DropZoomedCopy();

    TBanner FPicture;
    // A scaled banner's pixels, resampled once when it is set rather than at each paint.
    QImage FScaledPixels;
    std::optional<TReducedCopies> FCopies;
    double FScale = 1.0;
    // The picture drawn at FScale from its reduced copies, made on a worker.
    QFuture<QImage> FZoomedFuture;
    QImage FZoomed;
};
