#pragma once

#include <QDialog>
#include <QString>
#include <span>

class QAction;
class QMenuBar;
class QTableWidget;

// A key that is no command of its own (the arrows that move the frame, a modifier held
// while dragging): its keys as shown and what it does.
struct TKeyHint {
    QString Keys;
    QString Text;
};

// The keyboard's commands in one window: every command of the menu bar's menus that has
// a key, with each of its keys, in the menus' order, then the hints. Made from the actions
// each time it is filled, so it never lists a key the window does not have.
class TShortcutsWindow : public QDialog {
    Q_OBJECT
public:
    explicit TShortcutsWindow(QWidget* parent = nullptr);

    void Fill(const QMenuBar* menu, std::span<const TKeyHint> hints);
    QTableWidget* Table() const { return FTable; }

    // An action's keys as the menus show them, separated by commas.
    static QString KeysText(const QAction* action);

private:
    QTableWidget* FTable = nullptr;
};
