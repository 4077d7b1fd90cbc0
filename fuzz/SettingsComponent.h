#pragma once
// A component with a property of each kind the settings file stores.
#include "kwlib/KWGridItems.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TSettingsComponent : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Number MEMBER Number)
    Q_PROPERTY(bool Checked MEMBER Checked)
    Q_PROPERTY(double Ratio MEMBER Ratio)
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QString Secret MEMBER Secret)
    Q_PROPERTY(QString Folder MEMBER Folder)
    Q_PROPERTY(QStringList Lines MEMBER Lines)
    Q_PROPERTY(TKWGridItems* Grid READ Grid CONSTANT)

public:
    TSettingsComponent()
    {
        setObjectName(QStringLiteral("Settings"));
        FGrid.Add(QStringLiteral("Name"))->SetValue(QStringLiteral("value"));
        TKWGridItem* path = FGrid.Add(QStringLiteral("Path"));
        path->SetIsPath(true);
        TKWGridItem* password = FGrid.Add(QStringLiteral("Password"));
        password->SetIsPassword(true);
        password->SetPasswordKey(QStringLiteral("0123456789abcdefXYZ"));
    }

    TKWGridItems* Grid() { return &FGrid; }

    int Number = 600;
    bool Checked = true;
    double Ratio = 0.5;
    QString Caption = QStringLiteral("バナー");
    QString Secret = QStringLiteral("secret");
    QString Folder = QStringLiteral("/usr/local/share");
    QStringList Lines = {QStringLiteral("a"), QStringLiteral("b")};

private:
    TKWGridItems FGrid;
};
