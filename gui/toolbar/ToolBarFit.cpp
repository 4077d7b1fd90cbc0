#include "gui/toolbar/ToolBarFit.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QToolBar>

namespace {

class TToolBarFit : public QObject {
public:
    TToolBarFit(QWidget* window, QToolBar* bar) : QObject(bar), FWindow(window), FBar(bar)
    {
        bar->installEventFilter(this);
        Update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            Update();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Update()
    {
        if (!FWindow)
            return;
        // The bar's size hint lays every item out in one row.
        int width = FBar->sizeHint().width();
        if (QLayout* layout = FWindow->layout()) {
            const QMargins margins = layout->contentsMargins();
            width += margins.left() + margins.right();
        }
        if (FWindow->minimumWidth() != width)
            FWindow->setMinimumWidth(width);
    }

    QPointer<QWidget> FWindow;
    QToolBar* FBar;
};

} // namespace

void KeepToolBarWhole(QWidget* window, QToolBar* bar)
{
    new TToolBarFit(window, bar);
}
