#pragma once

#include "RoomBoards.h"
#include "SessionKeys.h"
#include "platform/value/Value.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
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
    double roomAdmin = 0;   // as the file sets it: the role's and the room's grants come over it (DevDirectory::roomAdmin)
    double visitor = 0;
    QString sex;
    QString headImg;

    bool isAdmin() const { return userType == QLatin1String("isAdmin"); }
};

// One room: its settings as the web application hands them out, its room password, and its
// whiteboards (which outlive a restart of the media side, as the room does).
struct DevRoom
{
    QString id;
    platform::Value settings = platform::Value::object();
    QString roomPassword;   // empty: the room has none
    RoomBoards boards;
    // The management right given ("limitManageEvent" with a `limit` other than 1) or taken
    // (`limit` 1) during the class: the account's `limitManageFlag`, by account id.
    QHash<QString, double> manageLimits;
};

// The rooms and accounts of the development server, from a small JSON file, and the session
// keys of the clients signed in: the key the login reply hands out in place of the password,
// which the client then presents to the media server and to the web application's other
// actions. The keys are signed (SessionKeys), so nothing but their secret has to outlive the
// server for them; what the classes change in the rooms goes into the room state
// (saveState / restoreState, kept by RoomStateStore).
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

    // Whether the account may manage the room, as every client's user list has it: presenters
    // and administrators always, anybody else while his `roomAdmin` in the room is 1.
    bool mayManage(const DevAccount &account, const QString &roomId) const;
    // The account's `roomAdmin` in the room: 1 for presenters and administrators; for anybody
    // else the file's, until a manager gives or takes the right.
    double roomAdmin(const DevAccount &account, const QString &roomId) const;
    double limitManageFlag(const DevAccount &account, const QString &roomId) const;
    // A manager gave (`limit` other than 1) or took (`limit` 1) the account's management right.
    void limitManage(const QString &roomId, const QString &accountId, double limit);

    // The account when `secret` is its password or a key handed out to it, for `roomId` when
    // one is named. A visitor's key brings his account back after a restart.
    const DevAccount *authenticate(const QString &account, const QString &secret, const QString &roomId = QString());
    // A listener who enters without an account gets a new one, named so that no account of an
    // earlier run of the server comes back under the same name.
    const DevAccount &addVisitor();

    SessionKeys &sessionKeys() { return m_keys; }
    // The key for a signed-in account in a room.
    QString openSession(const DevAccount &account, const QString &roomId) const;
    // What a valid key vouches for.
    std::optional<SessionKeys::Claims> session(const QString &key) const;
    // The room password was given for the login of `key`: that login enters its room from now
    // on, until its key runs out. What is kept is the login (account, room and the key's own
    // number), never the password nor the key.
    void grantRoomPassword(const QString &key);
    bool roomPasswordGiven(const QString &key) const;

    // What the rooms' classes changed in the rooms (settings edited since the file was read,
    // whiteboard tabs and pages, management rights given or taken) and the logins that gave a
    // room password, as the room state keeps them across a restart, and back.
    platform::Value saveState() const;
    void restoreState(const platform::Value &state);
    // Parts of the saved state, as saveState names them under "rooms" and "roomPasswordGiven":
    // one room's entry without its boards' drawings (undefined for no such room), and the room
    // passwords given.
    platform::Value saveRoomState(const QString &roomId) const;
    platform::Value savePasswordsGiven() const;

private:
    platform::Value roomEntry(const DevRoom &room, bool strokes) const;

    QList<DevRoom> m_rooms;
    QList<DevAccount> m_accounts;
    SessionKeys m_keys;
    // The logins that gave their room's password ("account room login"), with their keys' expiry.
    QHash<QString, QDateTime> m_roomPasswordGiven;
    // Each room's settings as the file has them, so that only what changed since is kept.
    QHash<QString, platform::Value> m_fileSettings;
    int m_visitors = 0;
};

} // namespace devserver
