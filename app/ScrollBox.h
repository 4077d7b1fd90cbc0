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

    int HorzRange() const { return FHorzRange; }
    int VertRange() const { return FVertRange; }
    void SetHorzRange(int range);
    void SetVertRange(int range);

    int HorzPosition() const;
    int VertPosition() const;
    void SetHorzPosition(int value);
    void SetVertPosition(int value);

signals:
    // The visible area or a range changed: children that fill the content may resize.
    void ContentChanged();

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateBars();

    int FHorzRange = 0;
    int FVertRange = 0;
};
