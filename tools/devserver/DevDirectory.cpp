/*
 * Keeps the rooms and accounts of a development classroom server in memory, filled from a JSON
 * file. Sign-in is checked against them with either an account's password or a session key, and a
 * visitor's key carries enough to rebuild the visitor's account. The right to manage a room is
 * worked out from the role, the limits recorded in that room and the account's own value. What a
 * class changes is saved as the difference from the settings the file gave, so a file must be
 * loaded before a saved state is restored on top of it.
 */
#include "DevDirectory.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace devserver {

namespace {

// Converts nested arrays and objects by calling itself. Numbers become doubles, and null or
// undefined becomes a null value.
platform::Value fromJson(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double:
        return json.toDouble();
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Array: {
        platform::Value array = platform::Value::array();
        for (const QJsonValue &item : json.toArray())
            array.append(fromJson(item));
        return array;
    }
    case QJsonValue::Object: {
        platform::Value object = platform::Value::object();
        const QJsonObject body = json.toObject();
        for (auto it = body.begin(); it != body.end(); ++it)
            object.set(it.key(), fromJson(it.value()));
        return object;
    }
    default:
        return platform::Value::null();
    }
}

} // namespace

// A file that cannot be opened returns before loadJson, so whatever was loaded earlier stays in
// place. `error` may be null.
bool DevDirectory::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    return loadJson(file.readAll(), error);
}

// Text that is not a JSON object leaves the earlier contents untouched. Past that check the old
// rooms and accounts are cleared, so a false result for a file without usable rooms or accounts
// comes after they are gone.
bool DevDirectory::loadJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    m_rooms.clear();
    m_accounts.clear();
    m_fileSettings.clear();
    for (const QJsonValue &entry : document.object().value(QStringLiteral("rooms")).toArray()) {
        QJsonObject fields = entry.toObject();
        DevRoom room;
        // Going through QVariant accepts an id written as a number or as a string: 12 and "12"
        // both give "12".
        room.id = fields.value(QStringLiteral("id")).toVariant().toString();
        // take() removes the password from the fields before they are converted, so it does not
        // end up in the room's settings or in the state saved from them.
        room.roomPassword = fields.take(QStringLiteral("roomPassword")).toString();
        room.settings = fromJson(fields);
        room.settings.set(QStringLiteral("id"), room.id);
        // A classroom server always says which mode a room is in; a client that is not told
        // cannot tell whether it must publish its camera (teaching mode, the default, has the
        // presenter on camera).
        if (!room.settings.get(QStringLiteral("roomMode")).isNumeric())
            room.settings.set(QStringLiteral("roomMode"), 0.0);
        // Nor does it leave the room's rules out: each is off (0) unless the file sets it.
        for (const char *name : {"listenFlag", "listenTime", "bufferTime", "forbidPrivateChatFlag", "approvalChatFlag",
                                 "onlyToAdminChatFlag", "sysLock", "dibbling", "callFlag", "ssVideoFlag", "hwVideoFlag",
                                 "monitoringFlag", "limitAllVideoFlag", "limitAllAudioFlag", "limitAllMessageFlag",
                                 "pollingFlag", "pollingLength", "autoMic"})
            if (!room.settings.get(QString::fromLatin1(name)).isNumeric())
                room.settings.set(QString::fromLatin1(name), 0.0);
        // Nor which whiteboard is shown: the first, the one every room has.
        if (!room.settings.get(QStringLiteral("wbCurrentTab")).isNumeric())
            room.settings.set(QStringLiteral("wbCurrentTab"), 0.0);
        if (!room.id.isEmpty()) {
            m_rooms.append(room);
            // Recorded after the defaults above are filled in, so roomEntry does not mistake them
            // for changes made by a class.
            m_fileSettings.insert(room.id, room.settings);
        }
    }
    for (const QJsonValue &entry : document.object().value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject fields = entry.toObject();
        DevAccount account;
        account.id = fields.value(QStringLiteral("id")).toVariant().toString();
        account.account = fields.value(QStringLiteral("account")).toString();
        account.password = fields.value(QStringLiteral("password")).toString();
        // An account without a name shows its login name, and one without a userType is an
        // ordinary "isUser".
        account.name = fields.value(QStringLiteral("name")).toString(account.account);
        account.userType = fields.value(QStringLiteral("userType")).toString(QStringLiteral("isUser"));
        account.roomAdmin = fields.value(QStringLiteral("roomAdmin")).toDouble(0);
        account.sex = fields.value(QStringLiteral("sex")).toString();
        account.headImg = fields.value(QStringLiteral("headImg")).toString();
        if (!account.id.isEmpty() && !account.account.isEmpty())
            m_accounts.append(account);
    }
    if (m_rooms.isEmpty() || m_accounts.isEmpty()) {
        if (error)
            *error = QStringLiteral("the file names no room or no account");
        return false;
    }
    return true;
}

// The first room with the id wins if the file repeats one; an unknown id gives null. The pointer
// leads into m_rooms, so it must not be kept across a reload.
const DevRoom *DevDirectory::room(const QString &id) const
{
    for (const DevRoom &room : m_rooms)
        if (room.id == id)
            return &room;
    return nullptr;
}

DevRoom *DevDirectory::room(const QString &id)
{
    // std::as_const selects the const overload; without it this function would call itself without
    // end.
    return const_cast<DevRoom *>(std::as_const(*this).room(id));
}

const DevAccount *DevDirectory::accountById(const QString &id) const
{
    for (const DevAccount &account : m_accounts)
        if (account.id == id)
            return &account;
    return nullptr;
}

const DevAccount *DevDirectory::accountByName(const QString &account) const
{
    for (const DevAccount &entry : m_accounts)
        if (entry.account == account)
            return &entry;
    return nullptr;
}

bool DevDirectory::mayManage(const DevAccount &account, const QString &roomId) const
{
    return roomAdmin(account, roomId) == 1;
}

// Decides in order: role first, then a limit recorded for this account in the room, then the
// account's own value from the file.
double DevDirectory::roomAdmin(const DevAccount &account, const QString &roomId) const
{
    // The presenter and the administrators hold the right by their role, as a classroom server
    // gives it: every record of theirs says so, whatever the file or a limit in the room says.
    if (account.userType == QLatin1String("isServer") || account.isAdmin())
        return 1;
    const DevRoom *entry = room(roomId);
    if (!entry || !entry->manageLimits.contains(account.id))
        return account.roomAdmin;
    // A recorded limit of 1 takes the right away, and any other recorded value grants it. An
    // account whose file value is 0 therefore gets 1 once a limit of 0 is recorded for it.
    return entry->manageLimits.value(account.id) == 1 ? 0 : 1;
}

// Gives 0 both for a lifted limit and for one never recorded; roomAdmin tells the two apart with
// contains().
double DevDirectory::limitManageFlag(const DevAccount &account, const QString &roomId) const
{
    const DevRoom *entry = room(roomId);
    return entry ? entry->manageLimits.value(account.id, 0) : 0;
}

// An unknown room or account is ignored, and a new limit replaces the earlier one.
void DevDirectory::limitManage(const QString &roomId, const QString &accountId, double limit)
{
    if (DevRoom *entry = room(roomId); entry && accountById(accountId))
        entry->manageLimits.insert(accountId, limit);
}

// `secret` may be the account's password or a session key. Null means refused. The pointer leads
// into m_accounts, to which this call may itself add a visitor.
const DevAccount *DevDirectory::authenticate(const QString &account, const QString &secret, const QString &roomId)
{
    const DevAccount *entry = accountByName(account);
    if (secret.isEmpty())
        return nullptr;
    // An account with no password in the file cannot sign in this way and needs a session key.
    if (entry && !entry->password.isEmpty() && secret == entry->password)
        return entry;
    const auto claims = session(secret);
    // The key must belong to the same account and, when a room is given, to that room. An empty
    // roomId skips the room comparison.
    if (!claims || claims->account != account || (!roomId.isEmpty() && claims->roomId != roomId))
        return nullptr;
    // Past this point the key is a visitor's, but neither its account name nor its id is listed,
    // for example because a reload cleared the accounts. The visitor is then rebuilt from the
    // claims under the same id.
    if (entry || !claims->visitor || accountById(claims->visitorId))
        return entry;
    DevAccount visitor;
    visitor.id = claims->visitorId;
    visitor.account = claims->account;
    visitor.name = claims->visitorName;
    visitor.userType = QStringLiteral("isUser");
    visitor.visitor = 1;
    m_accounts.append(visitor);
    return &m_accounts.last();
}

// One random number, written in hex, tags both id and login: 255 would give "vff" and "visitorff".
// No password is set, so authenticate accepts the visitor only with a session key.
const DevAccount &DevDirectory::addVisitor()
{
    ++m_visitors;
    const QString tag = QString::number(QRandomGenerator::system()->generate(), 16);
    DevAccount visitor;
    visitor.id = QStringLiteral("v") + tag;
    visitor.account = QStringLiteral("visitor") + tag;
    visitor.name = QStringLiteral("Listener %1").arg(m_visitors);
    visitor.userType = QStringLiteral("isUser");
    visitor.visitor = 1;
    m_accounts.append(visitor);
    return m_accounts.last();
}

QString DevDirectory::openSession(const DevAccount &account, const QString &roomId) const
{
    SessionKeys::Claims claims;
    claims.account = account.account;
    claims.roomId = roomId;
    claims.expiry = QDateTime::currentDateTimeUtc().addSecs(SessionKeys::kLifetimeSeconds);
    claims.visitor = account.visitor == 1;
    // authenticate needs these two claims to rebuild a visitor who is no longer listed; other
    // accounts come from the file.
    if (claims.visitor) {
        claims.visitorId = account.id;
        claims.visitorName = account.name;
    }
    return m_keys.issue(claims);
}

std::optional<SessionKeys::Claims> DevDirectory::session(const QString &key) const
{
    return m_keys.check(key);
}

namespace {

// A grant is stored under account, room and login rather than the key's text, so keys that share
// all three claims share the grant.
QString loginName(const SessionKeys::Claims &claims)
{
    return claims.account + QLatin1Char(' ') + claims.roomId + QLatin1Char(' ') + claims.login;
}

} // namespace

// The grant takes over the key's expiry. A key that session() does not accept changes nothing.
void DevDirectory::grantRoomPassword(const QString &key)
{
    if (const auto claims = session(key))
        m_roomPasswordGiven.insert(loginName(*claims), claims->expiry);
}

bool DevDirectory::roomPasswordGiven(const QString &key) const
{
    const auto claims = session(key);
    // The stored expiry is not compared here; it is used when grants are saved and restored.
    return claims && m_roomPasswordGiven.contains(loginName(*claims));
}

platform::Value DevDirectory::saveState() const
{
    platform::Value rooms = platform::Value::object();
    for (const DevRoom &room : m_rooms)
        rooms.set(room.id, roomEntry(room, true));
    platform::Value state = platform::Value::object();
    state.set(QStringLiteral("rooms"), rooms);
    state.set(QStringLiteral("roomPasswordGiven"), savePasswordsGiven());
    return state;
}

// Unlike saveState, this covers one room, asks its boards for their state with `strokes` false and
// leaves out the password grants. An unknown room gives a default value.
platform::Value DevDirectory::saveRoomState(const QString &roomId) const
{
    const DevRoom *kept = room(roomId);
    return kept ? roomEntry(*kept, false) : platform::Value();
}

platform::Value DevDirectory::roomEntry(const DevRoom &room, bool strokes) const
{
    // The settings a class changed: those that differ from the file's, or that it lacks.
    const platform::Value file = m_fileSettings.value(room.id);
    // If the file says roomMode 0 and the class set 2, only roomMode 2 is kept here. Settings left
    // out take their value from the file at the next load, so edits to the file still count.
    platform::Value changed = platform::Value::object();
    for (const auto &[name, value] : room.settings.fields())
        if (!file.has(name) || !(file.get(name) == value))
            changed.set(name, value);
    platform::Value limits = platform::Value::object();
    for (auto it = room.manageLimits.cbegin(); it != room.manageLimits.cend(); ++it)
        limits.set(it.key(), it.value());
    platform::Value entry = platform::Value::object();
    entry.set(QStringLiteral("settings"), changed);
    entry.set(QStringLiteral("boards"), room.boards.saveState(strokes));
    entry.set(QStringLiteral("manageLimits"), limits);
    return entry;
}

platform::Value DevDirectory::savePasswordsGiven() const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    platform::Value given = platform::Value::object();
    // Expired grants are left out. The rest are written as whole seconds since 1970, the form
    // restoreState reads back.
    for (auto it = m_roomPasswordGiven.cbegin(); it != m_roomPasswordGiven.cend(); ++it)
        if (it.value() > now)
            given.set(it.key(), double(it.value().toSecsSinceEpoch()));
    return given;
}

// Lays the saved changes over what loadJson produced and clears nothing first, so it belongs after
// a load. Rooms without a saved entry keep the file's settings.
void DevDirectory::restoreState(const platform::Value &state)
{
    // Rooms the file no longer names are left behind; the file's new settings stand where the
    // class changed nothing.
    const platform::Value rooms = state.get(QStringLiteral("rooms"));
    for (DevRoom &room : m_rooms) {
        const platform::Value entry = rooms.get(room.id);
        if (!entry.isObject())
            continue;
        // The id is skipped because it is what matched the room to its entry and must go on
        // agreeing with room.id.
        for (const auto &[name, value] : entry.get(QStringLiteral("settings")).fields())
            if (name != QLatin1String("id"))
                room.settings.set(name, value);
        room.boards.restoreState(entry.get(QStringLiteral("boards")));
        // Limits for accounts that are not listed at this moment are dropped, which includes
        // visitors who have not been rebuilt yet.
        for (const auto &[accountId, limit] : entry.get(QStringLiteral("manageLimits")).fields())
            if (accountById(accountId) && limit.isNumeric())
                room.manageLimits.insert(accountId, limit.toNumber());
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const auto &[login, expiry] : state.get(QStringLiteral("roomPasswordGiven")).fields()) {
        // A missing or non-numeric expiry counts as 0, which is 1970, so the comparison below
        // drops it together with grants that ran out in the meantime.
        const QDateTime until = QDateTime::fromSecsSinceEpoch(qint64(expiry.numberOr(0)), Qt::UTC);
        if (until > now)
            m_roomPasswordGiven.insert(login, until);
    }
}

} // namespace devserver
