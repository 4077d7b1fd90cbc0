// The main window's menu bar and its keyboard shortcuts window.
#include "tests/gui/AppFixture.h"

#include "gui/dialogs/ShortcutsWindow.h"
#include "gui/toolbar/ToolButton.h"

#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTableWidget>

namespace {

void CollectMenuActions(const QMenu* menu, QList<QAction*>& found)
{
    for (QAction* action : menu->actions()) {
        found << action;
        if (action->menu())
            CollectMenuActions(action->menu(), found);
    }
}

QList<QAction*> MenuActions(const QMenuBar* bar)
{
    QList<QAction*> found;
    for (QAction* action : bar->actions())
        if (action->menu())
            CollectMenuActions(action->menu(), found);
    return found;
}

} // namespace

class MainMenu : public AppFixture {};

TEST_F(MainMenu, EveryCommandIsInAMenuWithItsTextAndNoKeyIsShared)
{
    const QList<QAction*> inMenus = MenuActions(form1->MainMenu1);
    QHash<QKeySequence, QString> owners;
    for (QAction* command : form1->actions()) {
        EXPECT_FALSE(command->text().isEmpty()) << command->toolTip().toStdString();
        EXPECT_TRUE(inMenus.contains(command)) << command->text().toStdString();
        for (const QKeySequence& key : command->shortcuts()) {
            EXPECT_FALSE(owners.contains(key))
                << key.toString().toStdString() << ": " << owners.value(key).toStdString()
                << " and " << command->text().toStdString();
            owners.insert(key, command->text());
        }
    }
    // The cuts have keys of their own.
    for (TToolButton* cut : {form1->ToolButton2, form1->ToolButton3, form1->ToolButton6})
        EXPECT_FALSE(cut->defaultAction()->shortcut().isEmpty()) << cut->objectName().toStdString();
}

TEST_F(MainMenu, MenusInTheProgramsLanguage)
{
    QStringList titles;
    for (QAction* menu : form1->MainMenu1->actions())
        titles << menu->text();
    EXPECT_EQ(titles, QStringList({QStringLiteral("ファイル(&F)"), QStringLiteral("編集(&E)"),
                                   QStringLiteral("表示(&V)"), QStringLiteral("バナー(&B)"),
                                   QStringLiteral("ヘルプ(&H)")}));
}

TEST_F(MainMenu, SizesSubmenuChoosesThePresetAndListsSavedSizes)
{
    auto* sizes = form1->MainMenu1->findChild<QMenu*>(QStringLiteral("SizesMenu"));
    ASSERT_NE(sizes, nullptr);
    emit sizes->aboutToShow();
    QAction* header = nullptr;
    for (QAction* entry : sizes->actions())
        if (entry->text().contains(QStringLiteral("(1500 × 500)")))
            header = entry;
    ASSERT_NE(header, nullptr);
    header->trigger();
    EXPECT_EQ(form1->Frame().BannerSize(), QSize(1500, 500));
}

TEST_F(MainMenu, F1ListsEveryKeyOfEveryCommand)
{
    QTest::keyClick(form1.get(), Qt::Key_F1);
    TShortcutsWindow* window = form1->ShortcutsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    QStringList listed;
    for (int row = 0; row < window->Table()->rowCount(); ++row)
        listed << window->Table()->item(row, 0)->text() + QLatin1Char('|') +
                      window->Table()->item(row, 1)->text();
    for (QAction* command : form1->actions()) {
        if (command->shortcuts().isEmpty())
            continue;
        const QString keys = TShortcutsWindow::KeysText(command);
        const QString name = QString(command->text()).remove(QLatin1Char('&'));
        EXPECT_EQ(listed.filter(keys + QLatin1Char('|')).filter(name).size(), 1)
            << keys.toStdString() << " " << name.toStdString();
    }
    // The keys that are no command follow.
    for (const TKeyHint& hint : form1->KeyHints())
        EXPECT_TRUE(listed.contains(hint.Keys + QLatin1Char('|') + hint.Text))
            << hint.Keys.toStdString();
    window->close();
}
