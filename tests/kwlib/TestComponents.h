#pragma once
// Small components with one property of each kind the stocker knows.

#include "kwlib/KWGridItems.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

class TTestComponent : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(uint Mask MEMBER Mask)
    Q_PROPERTY(TAlign Align MEMBER Align)
    Q_PROPERTY(bool Enabled MEMBER Enabled)
    Q_PROPERTY(double Ratio MEMBER Ratio)
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QStringList Lines MEMBER Lines)
    Q_PROPERTY(QColor Colour MEMBER Colour)
    Q_PROPERTY(QPoint Origin MEMBER Origin)
    Q_PROPERTY(qint64 Big MEMBER Big)
    Q_PROPERTY(TKWGridItems* Grid READ Grid CONSTANT)

public:
    enum TAlign { alNone, alTop, alBottom, alClient };
    Q_ENUM(TAlign)

    explicit TTestComponent(const QString& Name = QStringLiteral("Comp"), QObject* Parent = nullptr)
        : QObject(Parent)
    {
        setObjectName(Name);
    }

    TKWGridItems* Grid() { return &FGrid; }

    int Count = 0;
    uint Mask = 0;
    TAlign Align = alNone;
    bool Enabled = false;
    double Ratio = 0.0;
    QString Caption;
    QStringList Lines;
    QColor Colour;
    QPoint Origin;
    qint64 Big = 0;

private:
    TKWGridItems FGrid;
};
