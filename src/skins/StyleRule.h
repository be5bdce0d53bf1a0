#pragma once

#include <QList>
#include <QPair>
#include <QString>

// One rule of the application style sheet: a named style class (".bgGradient") or a type rule
// (a kind of component), with its values by property name, each written as text ("0xC4EAFF",
// "18", "solid", "0xF0F9FE,0x8ED9FF" for lists).
struct StyleRule
{
    int number = 0;                 // registration order; among class rules the higher wins
    QString selector;               // ".name" for a class rule, the kind's name for a type rule
    QList<QPair<QString, QString>> values;

    bool isClassRule() const { return selector.startsWith(QLatin1Char('.')); }
    QString className() const { return isClassRule() ? selector.mid(1) : QString(); }
    QString value(const QString &property) const;
    bool has(const QString &property) const;
};
