#include "gui/support/WindowPlacement.h"

#include <QApplication>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

qint64 Area(const QRect& r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// Squared distance between a point and the nearest point of a rectangle.
qint64 DistanceSquared(const QPoint& p, const QRect& r)
{
    const qint64 dx = p.x() < r.left()    ? r.left() - p.x()
                      : p.x() > r.right() ? p.x() - r.right()
                                          : 0;
    const qint64 dy = p.y() < r.top()      ? r.top() - p.y()
                      : p.y() > r.bottom() ? p.y() - r.bottom()
                                           : 0;
    return dx * dx + dy * dy;
}

// The frame around the client area: the real one once the window system has told
// it, else one like the main window's, else an estimate from the style.
QMargins FrameMargins(const QWidget* window)
{
    const auto marginsOf = [](const QWidget* w) {
        const QRect outer = w->frameGeometry();
        const QRect inner = w->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    };
    if (window->testAttribute(Qt::WA_WState_Created) && window->isVisible())
        return marginsOf(window);
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && !other->frameGeometry().isEmpty() &&
            other->frameGeometry() != other->geometry())
            return marginsOf(other);
    const int border = 4;
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(border, title + border, border, border);
}

QList<QRect> AvailableScreens()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

} // namespace

QRect FitFrameOnScreens(const QRect& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty() || frame.isEmpty())
        return frame;
    QRegion offScreen(frame);
    for (const QRect& screen : screens)
        offScreen -= screen;
    if (offScreen.isEmpty())
        return frame;

    const QRect* best = nullptr;
    qint64 bestArea = 0;
    for (const QRect& screen : screens) {
        const qint64 area = Area(frame.intersected(screen));
        if (area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    }
    if (!best) {
        best =
            &*std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
                return DistanceSquared(frame.center(), a) < DistanceSquared(frame.center(), b);
            });
    }
    const QRect& screen = *best;
    const int width = std::min(frame.width(), screen.width());
    const int height = std::min(frame.height(), screen.height());
    const int left =
        std::clamp(frame.left(), screen.left(), screen.left() + screen.width() - width);
    const int top = std::clamp(frame.top(), screen.top(), screen.top() + screen.height() - height);
    return QRect(left, top, width, height);
}

void PlaceWindowOnScreen(QWidget* window, bool restored)
{
    const QRect client = window->geometry();
    // Restored bounds that were on the screens when they were stored stay exactly as
    // they were; the frame is only guessed before the window is shown.
    if (restored && FitFrameOnScreens(client, AvailableScreens()) == client)
        return;
    const QMargins margins = FrameMargins(window);
    const QRect frame = restored ? client.marginsAdded(margins)
                                 : QRect(client.topLeft(), client.size().grownBy(margins));
    const QRect fitted = FitFrameOnScreens(frame, AvailableScreens());
    if (restored && fitted == frame)
        return;
    const QSize clientSize = fitted.size().shrunkBy(margins).expandedTo(window->minimumSize());
    window->resize(clientSize);
    // move() places the frame's outer corner; a window wider than the screen even at its
    // minimum keeps its left edge on the screen.
    window->move(fitted.topLeft());
}

QRect PlaceBeside(QSize frame, const QRect& main, const QRect& screen,
                  const QList<QRect>& keepClear)
{
    constexpr int kGap = 8;
    const QRect candidates[] = {
        QRect(QPoint(main.right() + 1 + kGap, main.top()), frame),
        QRect(QPoint(main.left(), main.bottom() + 1 + kGap), frame),
        QRect(QPoint(main.left() - kGap - frame.width(), main.top()), frame),
        QRect(QPoint(main.left(), main.top() - kGap - frame.height()), frame),
        // For a main window that fills the screen: its corners, the lower ones first,
        // away from the tool bar.
        QRect(QPoint(screen.right() + 1 - frame.width(), screen.bottom() + 1 - frame.height()),
              frame),
        QRect(QPoint(screen.left(), screen.bottom() + 1 - frame.height()), frame),
        QRect(QPoint(screen.right() + 1 - frame.width(), screen.top()), frame),
        QRect(screen.topLeft(), frame),
    };
    QRect best;
    std::pair<qint64, qint64> bestCovered{-1, -1};
    for (const QRect& candidate : candidates) {
        const QRect fitted = FitFrameOnScreens(candidate, {screen});
        qint64 coveredClear = 0;
        for (const QRect& clear : keepClear)
            coveredClear += Area(fitted.intersected(clear));
        const std::pair covered{coveredClear, Area(fitted.intersected(main))};
        if (bestCovered.first < 0 || covered < bestCovered) {
            best = fitted;
            bestCovered = covered;
        }
    }
    return best;
}

void PlaceWindowBeside(QWidget* window, const QWidget* main)
{
    const QScreen* screen = main->screen();
    if (!screen)
        return;
    QList<QRect> keepClear;
    if (const auto* bar = main->findChild<const QToolBar*>(); bar && bar->isVisible())
        keepClear << QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other != main && other->isVisible() &&
            !other->testAttribute(Qt::WA_DontShowOnScreen) && other->windowType() != Qt::Desktop)
            keepClear << other->frameGeometry();
    const QMargins margins = FrameMargins(window);
    const QRect frame = PlaceBeside(window->size().grownBy(margins), main->frameGeometry(),
                                    screen->availableGeometry(), keepClear);
    window->resize(frame.size().shrunkBy(margins).expandedTo(window->minimumSize()));
    window->move(frame.topLeft());
}

QSize LargestClientSize(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size().shrunkBy(FrameMargins(window));
}

void KeepWindowOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QMargins margins = FrameMargins(window);
    const QRect frame = window->geometry().marginsAdded(margins);
    const QRect fitted = FitFrameOnScreens(frame, {screen->availableGeometry()});
    if (fitted == frame)
        return;
    if (fitted.size() != frame.size())
        window->resize(fitted.size().shrunkBy(margins).expandedTo(window->minimumSize()));
    window->move(fitted.topLeft());
}
