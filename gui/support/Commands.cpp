#include "gui/support/Commands.h"

#include <QWidget>

QAction* NewCommand(QWidget* window, const QString& hint, const QList<QKeySequence>& keys)
{
    auto* command = new QAction(hint, window);
    command->setShortcuts(keys);
    command->setShortcutContext(Qt::WindowShortcut);
    command->setToolTip(hint.isEmpty() || keys.isEmpty()
                            ? hint
                            : QStringLiteral("%1 (%2)").arg(
                                  hint, keys.constFirst().toString(QKeySequence::NativeText)));
    window->addAction(command);
    return command;
}
