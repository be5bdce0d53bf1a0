#pragma once

#include "platform/value/Value.h"

#include <QHash>
#include <QList>
#include <QString>

namespace devserver {

// One account of the development server.
struct DevAccount
{
    QString id;
    QString account;
    QString password;
    QString name;
    QString userType;       // "isServer", "isAdmin" or "isUser"
    double roomAdmin = 0;
    double visitor = 0;
    QString sex;
    QString headImg;

    bool isAdmin() const { return userType == QLatin1String("isAdmin"); }
    // Presenters, administrators and assistants may manage the room.
    bool mayManage() const;
};

// One room: its settings as the web application hands them out, and its room password.
struct DevRoom
{
    QString id;
    platform::Value settings = platform::Value::object();
    QString roomPassword;   // empty: the room has none
};

// A signed-in client: the key the login reply hands out in place of the password, which the
// client then presents to the media server and to the web application's other actions.
struct DevSession
{
    QString key;
    QString accountId;
    QString roomId;
    bool roomPasswordPassed = false;
};

// The rooms and accounts of the development server, from a small JSON file, and the sessions
// of the clients signed in. State lives in memory only.
class DevDirectory
{
public:
    bool load(const QString &path, QString *error = nullptr);
    bool loadJson(const QByteArray &json, QString *error = nullptr);

    const DevRoom *room(const QString &id) const;
    DevRoom *room(const QString &id);
    QList<DevRoom> rooms() const { return m_rooms; }
    const DevAccount *accountById(const QString &id) const;
    const DevAccount *accountByName(const QString &account) const;

    // The account when `secret` is its password or the key of one of its sessions.
    const DevAccount *authenticate(const QString &account, const QString &secret) const;
    // A listener who enters without an account gets a new one for this run.
    const DevAccount &addVisitor();

    // Opens a session for a signed-in account in a room and returns its key.
    QString openSession(const DevAccount &account, const QString &roomId);
    DevSession *session(const QString &key);
    const DevSession *session(const QString &key) const;

private:
    QList<DevRoom> m_rooms;
    QList<DevAccount> m_accounts;
    QHash<QString, DevSession> m_sessions;
    int m_visitors = 0;
};

} // namespace devserver
