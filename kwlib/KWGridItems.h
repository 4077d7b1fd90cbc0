#pragma once
// The item collection of a property grid (rows of a name and a value), as far
// as the property stocker needs it. A component exposes a collection as a
// property of type TKWGridItems*; the stocker reads and writes its items.

#include <QList>
#include <QObject>
#include <QString>

class TKWGridItems;

class TKWGridItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString DisplayName READ DisplayName WRITE SetDisplayName)
    Q_PROPERTY(QString Value READ Value WRITE SetValue)
    Q_PROPERTY(QString AltValue READ AltValue WRITE SetAltValue)
    Q_PROPERTY(QString Password READ Password WRITE SetPassword)
    Q_PROPERTY(QString PasswordKey READ PasswordKey WRITE SetPasswordKey)
    Q_PROPERTY(bool IsPassword READ IsPassword WRITE SetIsPassword)
    Q_PROPERTY(bool UseAltValue READ UseAltValue WRITE SetUseAltValue)
    Q_PROPERTY(bool IsPath READ IsPath WRITE SetIsPath)

public:
    explicit TKWGridItem(TKWGridItems* Collection);

    QString DisplayName() const { return FDisplayName; }
    void SetDisplayName(const QString& Name) { FDisplayName = Name; }
    QString Value() const { return FValue; }
    // Stores a different text and then emits Changed(false); the same text does nothing.
    void SetValue(const QString& Text);
    QString AltValue() const { return FAltValue; }
    void SetAltValue(const QString& Text) { FAltValue = Text; }
    QString Password() const { return FPassword; }
    void SetPassword(const QString& Text) { FPassword = Text; }
    QString PasswordKey() const { return FPasswordKey; }
    void SetPasswordKey(const QString& Key) { FPasswordKey = Key; }
    bool IsPassword() const { return FIsPassword; }
    void SetIsPassword(bool On) { FIsPassword = On; }
    bool UseAltValue() const { return FUseAltValue; }
    void SetUseAltValue(bool On) { FUseAltValue = On; }
    bool IsPath() const { return FIsPath; }
    void SetIsPath(bool On) { FIsPath = On; }

signals:
    void Changed(bool AllItems);

private:
    QString FDisplayName;
    QString FValue;
    QString FAltValue;
    QString FPassword;
    QString FPasswordKey;
    bool FIsPassword = false;
    bool FUseAltValue = false;
    bool FIsPath = false;
};

// Owns its items (as Qt children) and keeps them in the order of adding.
class TKWGridItems : public QObject {
    Q_OBJECT

public:
    explicit TKWGridItems(QObject* Parent = nullptr);

    TKWGridItem* Add(const QString& DisplayName);
    int Count() const { return static_cast<int>(FItems.size()); }
    // Unchecked; GridItemAt (KWUtility.h) is the checked access.
    TKWGridItem* Item(int Index) const { return FItems.at(Index); }

signals:
    // Relays an item's Changed.
    void ItemChanged(TKWGridItem* Item, bool AllItems);

private:
    QList<TKWGridItem*> FItems;
};
