#include "gui/dialogs/ShortcutsWindow.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A menu's or an action's text without its mnemonic: "ファイル(&F)" as "ファイル".
QString PlainText(QString text)
{
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)$"));
    text.remove(mnemonic);
    return text.remove(QLatin1Char('&'));
}

void AddRow(QTableWidget* table, const QString& keys, const QString& text)
{
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(keys));
    table->setItem(row, 1, new QTableWidgetItem(text));
}

void AddMenuRows(QTableWidget* table, const QMenu* menu, const QString& path)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (const QMenu* sub = action->menu()) {
            AddMenuRows(table, sub, path + QStringLiteral(" › ") + PlainText(sub->title()));
            continue;
        }
        if (!action->shortcuts().isEmpty())
            AddRow(table, TShortcutsWindow::KeysText(action),
                   path + QStringLiteral(" › ") + PlainText(action->text()));
    }
}

} // namespace

TShortcutsWindow::TShortcutsWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShortcutsWindow"));
    setWindowTitle(tr("キーボードショートカット"));
    auto* layout = new QVBoxLayout(this);
    FTable = new QTableWidget(0, 2, this);
    FTable->setObjectName(QStringLiteral("ShortcutsTable"));
    FTable->setAccessibleName(QStringLiteral("Keyboard shortcuts"));
    FTable->setHorizontalHeaderLabels({tr("キー"), tr("コマンド")});
    FTable->verticalHeader()->hide();
    FTable->horizontalHeader()->setStretchLastSection(true);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(FTable);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("ShortcutsButtons"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(520, 560);
}

QString TShortcutsWindow::KeysText(const QAction* action)
{
    QStringList keys;
    for (const QKeySequence& key : action->shortcuts())
        keys << key.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}

void TShortcutsWindow::Fill(const QMenuBar* menu, std::span<const TKeyHint> hints)
{
    FTable->setRowCount(0);
    for (QAction* action : menu->actions())
        if (const QMenu* sub = action->menu())
            AddMenuRows(FTable, sub, PlainText(sub->title()));
    for (const TKeyHint& hint : hints)
        AddRow(FTable, hint.Keys, hint.Text);
    FTable->resizeColumnToContents(0);
}

#include "moc_ShortcutsWindow.cpp"
