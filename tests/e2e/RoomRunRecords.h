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

// The record of that account among the records (the server's "members" or "cells"); empty
// when none holds it.
inline QJsonObject recordOf(const QJsonArray &records, const QString &account)
{
    for (const QJsonValue &record : records)
        if (record.toObject().value(QStringLiteral("account")).toString() == account)
            return record.toObject();
    return {};
}

inline QJsonObject memberOf(const QJsonObject &serverRoom, const QString &account)
{
    return recordOf(serverRoom.value(QStringLiteral("members")).toArray(), account);
}

// Whether the switch of a member or a user list's entry ("publishVideoFlag", ...) is on: 1 is off.
inline bool switchedOn(const QJsonObject &record, const char *flag)
{
    return record.value(QString::fromLatin1(flag)).toDouble() != 1;
}

} // namespace roomrun
