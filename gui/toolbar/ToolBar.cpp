#include "gui/toolbar/ToolBar.h"

#include "controls/SpinEdit.h"
#include "gui/toolbar/Icons.h"
#include "gui/toolbar/ToolButton.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QToolBar>
#include <algorithm>

QToolBar* NewToolBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->layout()->setSpacing(0);
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    return bar;
}

TToolButton* AddToolButton(QToolBar* bar, const char* name, int tag, int icon, QAction* command)
{
    auto* button = new TToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->SetTag(tag);
    command->setIcon(ToolIcon(icon));
    button->setDefaultAction(command);
    button->setFixedSize(23, 22);
    bar->addWidget(button);
    return button;
}

TSpinEdit* AddSpinEdit(QToolBar* bar, const char* name, TDigits digits, int value, int min, int max)
{
    auto* edit = new TSpinEdit(bar);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetDigits(digits.Count);
    edit->setFixedSize(edit->sizeHint());
    edit->SetMinValue(min);
    edit->SetMaxValue(max);
    edit->SetValue(value);
    bar->addWidget(edit);
    return edit;
}

QLabel* AddToolLabel(QToolBar* bar, const char* name, int width, const QString& text)
{
    auto* label = new QLabel(text, bar);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    // The design width at least; Japanese fonts on Linux may need more.
    label->setFixedSize(std::max(width, label->sizeHint().width() + 6), 22);
    bar->addWidget(label);
    return label;
}

#include "moc_ToolButton.cpp"
