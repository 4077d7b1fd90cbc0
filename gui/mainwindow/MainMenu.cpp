#include "gui/mainwindow/MainMenu.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

QMenu* AddMenu(QMenuBar* bar, const char* title, const char* name, const QList<QAction*>& commands)
{
    QMenu* menu = bar->addMenu(QCoreApplication::translate("MainMenu", title));
    menu->setObjectName(QLatin1String(name));
    for (QAction* command : commands)
        if (command)
            menu->addAction(command);
        else
            menu->addSeparator();
    return menu;
}

// The drop-down's entries that are something to choose: neither its first, neutral entry
// nor its separators.
void ListEntries(QMenu* menu, QComboBox* box)
{
    menu->clear();
    for (int index = 1; index < box->count(); ++index) {
        const QString text = box->itemText(index);
        if (text.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* entry = menu->addAction(text);
        entry->setEnabled(box->model()->flags(box->model()->index(index, 0)) & Qt::ItemIsEnabled);
        QObject::connect(entry, &QAction::triggered, box, [box, index] {
            if (index >= box->count())
                return;
            box->setCurrentIndex(index);
            emit box->activated(index);
        });
    }
}

} // namespace

QMenuBar* NewMainMenu(QWidget* window, const TMenuCommands& commands)
{
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setAccessibleName(QStringLiteral("Menu bar"));
    // The menus stay in the window, also where a desktop offers a global menu bar.
    bar->setNativeMenuBar(false);
    AddMenu(bar, QT_TRANSLATE_NOOP("MainMenu", "ファイル(&F)"), "FileMenu", commands.File);
    AddMenu(bar, QT_TRANSLATE_NOOP("MainMenu", "編集(&E)"), "EditMenu", commands.Edit);
    QMenu* view =
        AddMenu(bar, QT_TRANSLATE_NOOP("MainMenu", "表示(&V)"), "ViewMenu", commands.View);
    if (!commands.Dimming.isEmpty()) {
        QMenu* dimming = view->addMenu(QCoreApplication::translate("MainMenu", "枠の外を暗くする"));
        dimming->setObjectName(QStringLiteral("DimmingMenu"));
        dimming->addActions(commands.Dimming);
    }
    QMenu* banner =
        AddMenu(bar, QT_TRANSLATE_NOOP("MainMenu", "バナー(&B)"), "BannerMenu", commands.Banner);
    if (QComboBox* box = commands.Sizes) {
        banner->addSeparator();
        QMenu* sizes = banner->addMenu(QCoreApplication::translate("MainMenu", "バナーサイズ"));
        sizes->setObjectName(QStringLiteral("SizesMenu"));
        ListEntries(sizes, box);
        QObject::connect(sizes, &QMenu::aboutToShow, sizes,
                         [sizes, box] { ListEntries(sizes, box); });
    }
    AddMenu(bar, QT_TRANSLATE_NOOP("MainMenu", "ヘルプ(&H)"), "HelpMenu", commands.Help);
    return bar;
}
