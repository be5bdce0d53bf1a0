#pragma once

// Reading the room's records as the server's "state" and the clients' test hooks give them.
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace roomrun {

// The "account" of each record.
inline QStringList accountsOf(const QJsonArray &records)
{
    QStringList out;
    for (const QJsonValue &record : records)
        out << record.toObject().value(QStringLiteral("account")).toString();
    return out;
}

inline QStringList stringsOf(const QJsonArray &array)
{
    QStringList out;
    for (const QJsonValue &value : array)
        out << value.toString();
    return out;
}

} // namespace roomrun
