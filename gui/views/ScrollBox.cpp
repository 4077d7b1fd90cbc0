#include "gui/views/ScrollBox.h"

#include <QScrollBar>
#include <algorithm>

TScrollBox::TScrollBox(QWidget* parent) : QAbstractScrollArea(parent)
{
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    horizontalScrollBar()->setSingleStep(8);
    verticalScrollBar()->setSingleStep(8);
    UpdateBars();
}

void TScrollBox::SetFillWidget(QWidget* child)
{
    FFillWidget = child;
    UpdateBars();
}

void TScrollBox::SetHorzRange(int range)
{
    FHorzRange = std::max(0, range);
    UpdateBars();
}

void TScrollBox::SetVertRange(int range)
{
    FVertRange = std::max(0, range);
    UpdateBars();
}

int TScrollBox::HorzPosition() const
{
    return horizontalScrollBar()->value();
}

int TScrollBox::VertPosition() const
{
    return verticalScrollBar()->value();
}

void TScrollBox::SetHorzPosition(int value)
{
    horizontalScrollBar()->setValue(value);
}

void TScrollBox::SetVertPosition(int value)
{
    verticalScrollBar()->setValue(value);
}

void TScrollBox::scrollContentsBy(int dx, int dy)
{
    // Moves every child of the visible area along with the content.
    viewport()->scroll(dx, dy);
}

void TScrollBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateBars();
}

void TScrollBox::UpdateBars()
{
    const QSize visible = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setPageStep(std::max(1, visible.width()));
    v->setPageStep(std::max(1, visible.height()));
    h->setRange(0, std::max(0, FHorzRange - visible.width()));
    v->setRange(0, std::max(0, FVertRange - visible.height()));
    if (FFillWidget) {
        const QSize area(std::max(FHorzRange, visible.width()),
                         std::max(FVertRange, visible.height()));
        if (FFillWidget->size() != area)
            FFillWidget->resize(area);
    }
}

#include "moc_ScrollBox.cpp"
