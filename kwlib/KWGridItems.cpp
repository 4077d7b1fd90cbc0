#include "kwlib/KWGridItems.h"

TKWGridItem::TKWGridItem(TKWGridItems* Collection) : QObject(Collection) {}

void TKWGridItem::SetValue(const QString& Text)
{
    if (Text == FValue)
        return;
    FValue = Text;
    emit Changed(false);
}

TKWGridItems::TKWGridItems(QObject* Parent) : QObject(Parent) {}

TKWGridItem* TKWGridItems::Add(const QString& DisplayName)
{
    auto* Item = new TKWGridItem(this);
    Item->SetDisplayName(DisplayName);
    connect(Item, &TKWGridItem::Changed, this,
            [this, Item](bool AllItems) { emit ItemChanged(Item, AllItems); });
    FItems.append(Item);
    return Item;
}

#include "moc_KWGridItems.cpp"
