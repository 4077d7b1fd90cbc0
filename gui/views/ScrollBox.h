#pragma once

#include <QAbstractScrollArea>

// A scrolling box whose children sit on its visible area and move with the content:
// a child's position is relative to the visible top-left corner, so the content
// coordinate of a child is the scroll position plus the child's position.
// The ranges are the content's size; each bar's maximum is its range minus the visible size.
class TScrollBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TScrollBox(QWidget* parent = nullptr);

    QWidget* Client() const { return viewport(); }
    // A child that covers the scrolled area: the ranges, at least the visible size.
    void SetFillWidget(QWidget* child);

    int HorzRange() const { return FHorzRange; }
    int VertRange() const { return FVertRange; }
    void SetHorzRange(int range);
    void SetVertRange(int range);

    int HorzPosition() const;
    int VertPosition() const;
    void SetHorzPosition(int value);
    void SetVertPosition(int value);

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateBars();

    QWidget* FFillWidget = nullptr;
    int FHorzRange = 0;
    int FVertRange = 0;
};
