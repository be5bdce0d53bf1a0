#include "DevDirectory.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace devserver {

namespace {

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
    for (const QJsonValue &entry : document.object().value(QStringLiteral("rooms")).toArray()) {
        QJsonObject fields = entry.toObject();
        DevRoom room;
        room.id = fields.value(QStringLiteral("id")).toVariant().toString();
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
        if (!room.id.isEmpty())
            m_rooms.append(room);
    }
    for (const QJsonValue &entry : document.object().value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject fields = entry.toObject();
        DevAccount account;
        account.id = fields.value(QStringLiteral("id")).toVariant().toString();
        account.account = fields.value(QStringLiteral("account")).toString();
        account.password = fields.value(QStringLiteral("password")).toString();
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

const DevRoom *DevDirectory::room(const QString &id) const
{
    for (const DevRoom &room : m_rooms)
        if (room.id == id)
            return &room;
    return nullptr;
}

DevRoom *DevDirectory::room(const QString &id)
{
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

double DevDirectory::roomAdmin(const DevAccount &account, const QString &roomId) const
{
    // The presenter and the administrators hold the right by their role, as a classroom server
    // gives it: every record of theirs says so, whatever the file or a limit in the room says.
    if (account.userType == QLatin1String("isServer") || account.isAdmin())
        return 1;
    const DevRoom *entry = room(roomId);
    if (!entry || !entry->manageLimits.contains(account.id))
        return account.roomAdmin;
    return entry->manageLimits.value(account.id) == 1 ? 0 : 1;
}

double DevDirectory::limitManageFlag(const DevAccount &account, const QString &roomId) const
{
    const DevRoom *entry = room(roomId);
    return entry ? entry->manageLimits.value(account.id, 0) : 0;
}

void DevDirectory::limitManage(const QString &roomId, const QString &accountId, double limit)
{
    if (DevRoom *entry = room(roomId); entry && accountById(accountId))
        entry->manageLimits.insert(accountId, limit);
}

const DevAccount *DevDirectory::authenticate(const QString &account, const QString &secret, const QString &roomId)
{
    const DevAccount *entry = accountByName(account);
    if (secret.isEmpty())
        return nullptr;
    if (entry && !entry->password.isEmpty() && secret == entry->password)
        return entry;
    const auto claims = session(secret);
    if (!claims || claims->account != account || (!roomId.isEmpty() && claims->roomId != roomId))
        return nullptr;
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

} // namespace devserver
