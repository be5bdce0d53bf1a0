/*
 * Turns lists and sets of names into value arrays for the room state, and such arrays back into
 * names.
 */
#pragma once

#include "platform/value/Value.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Lists of names as the room state keeps them, and back.
namespace devserver::state {

inline platform::Value namesValue(const QStringList &names)
{
    platform::Value list = platform::Value::array();
    for (const QString &name : names)
        list.append(name);
    return list;
}

// A set has no fixed order, so the names are sorted: equal sets give equal arrays.
inline platform::Value namesValue(const QSet<QString> &names)
{
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    return namesValue(sorted);
}

inline QStringList namesOf(const platform::Value &list)
{
    QStringList names;
    // Items that are not strings are dropped, not converted.
    for (const platform::Value &item : list.items())
        if (item.isString())
            names.append(item.toString());
    return names;
}

// Names listed twice become one.
inline QSet<QString> nameSetOf(const platform::Value &list)
{
    const QStringList names = namesOf(list);
    return QSet<QString>(names.cbegin(), names.cend());
}

} // namespace devserver::state
