#include "gui/views/AttentionOverlay.h"

#include "gui/views/ImageView.h"

#include <QAction>
#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The map as a picture: each cell's interest against the map's strongest cell, from clear
// (none) through translucent orange to nearly opaque red. The square root lets the middle
// of the range show; the strongest cells are kept a little translucent so the picture
// still shows under them.
QImage MapImageOf(const TAttentionMap& map)
{
    if (map.Width <= 0 || map.Height <= 0)
        return {};
    QImage image(map.Width, map.Height, QImage::Format_ARGB32);
    const float strongest = *std::max_element(map.Interest.begin(), map.Interest.end());
    for (int y = 0; y < map.Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < map.Width; ++x) {
            const float v = map.Interest[std::size_t(y) * map.Width + x];
            const float t = strongest > 0 ? std::sqrt(std::clamp(v / strongest, 0.0f, 1.0f)) : 0.0f;
            line[x] = qRgba(255, int(200 * (1 - t)), 0, int(210 * t));
        }
    }
    return image;
}

} // namespace

TAttentionOverlay::TAttentionOverlay(TImageView* view, TMapSource mapOfPicture)
    : QWidget(view), FView(view), FMapOfPicture(std::move(mapOfPicture)),
      FToggle(new QAction(tr("注目度マップを表示"), this))
{
    setObjectName(QStringLiteral("AttentionOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    FToggle->setCheckable(true);
    FToggle->setToolTip(FToggle->text());
    connect(FToggle, &QAction::toggled, this, &TAttentionOverlay::Toggle);
    view->installEventFilter(this);
    hide();
}

void TAttentionOverlay::Forget()
{
    FMapImage = QImage();
    if (isVisible())
        Toggle(true);
}

void TAttentionOverlay::Toggle(bool shown)
{
    if (shown && FMapImage.isNull() && FMapOfPicture)
        FMapImage = MapImageOf(FMapOfPicture());
    setVisible(shown);
    if (shown) {
        FollowView();
        raise();
        update();
    }
}

void TAttentionOverlay::FollowView()
{
    // The whole view: the picture's part of it changes with the zoom, which repaints the
    // view and so the overlay, which then draws the map over the part of that moment.
    setGeometry(FView->rect());
}

bool TAttentionOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FView && event->type() == QEvent::Resize && isVisible())
        FollowView();
    return QWidget::eventFilter(watched, event);
}

void TAttentionOverlay::paintEvent(QPaintEvent*)
{
    if (FMapImage.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), FView->ContentSize()), FMapImage);
}
