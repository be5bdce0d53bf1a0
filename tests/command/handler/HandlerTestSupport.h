#pragma once

#include "model/roomlogic/RoomLogicFixture.h"

#include "event/BaseRed5Event.h"

#include <initializer_list>
#include <utility>

// Runs a handler command for one notification, as the controller does.
template <typename Handler>
void runHandler(const QString &type, const platform::Value &record)
{
    Handler().execute(std::make_shared<BaseRed5Event>(type, record));
}

inline platform::Value record(std::initializer_list<std::pair<const char *, platform::Value>> fields)
{
    platform::Value value = platform::Value::object();
    for (const auto &[name, field] : fields)
        value.set(QString::fromLatin1(name), field);
    return value;
}

// A server user record of the user list.
inline platform::Value userRecord(const QString &id, const QString &clientID, const QString &userType = QStringLiteral("isUser"),
                                  double onMic = 0, double micNO = 999999999)
{
    return record({{"id", id}, {"clientID", clientID}, {"userType", userType}, {"onMic", onMic}, {"micNO", micNO},
                   {"roomAdmin", 0}, {"visitor", 0}, {"name", id}, {"limitMessageFlag", 0}, {"limitManageFlag", 0},
                   {"publishAudioFlag", 0}, {"publishVideoFlag", 0}});
}

// A participant of the user list with the management right (an assistant).
inline platform::Value assistantRecord(const QString &id, const QString &clientID)
{
    platform::Value entry = userRecord(id, clientID);
    entry.set(QStringLiteral("roomAdmin"), 1);
    return entry;
}

// A management notification as the server relays it: stamped with the identifier of its
// operator. The role it names stays as the record gives it (the notices' titles).
inline platform::Value stamped(platform::Value notification, const QString &operatorID)
{
    notification.set(QStringLiteral("operatorID"), operatorID);
    return notification;
}

// The same from an administrator, who is in no user list: the role stamped beside the
// identifier vouches for him.
inline platform::Value fromAdministrator(platform::Value notification)
{
    notification.set(QStringLiteral("operatorType"), QStringLiteral("isAdmin"));
    return stamped(std::move(notification), QStringLiteral("adm"));
}

inline QStringList listedConnections(const qvlive::ListPtr &list)
{
    QStringList out;
    for (const platform::Value &entry : list->items())
        out << entry.get(QStringLiteral("id")).toString() + QLatin1Char('/') + entry.get(QStringLiteral("clientID")).toString();
    return out;
}
