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

// 128 random bits as hex: a session key nobody can guess.
QString newKey()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

bool DevAccount::mayManage() const
{
    return userType == QLatin1String("isServer") || userType == QLatin1String("isAdmin") || roomAdmin == 1;
}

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

const DevAccount *DevDirectory::authenticate(const QString &account, const QString &secret) const
{
    const DevAccount *entry = accountByName(account);
    if (!entry || secret.isEmpty())
        return nullptr;
    if (!entry->password.isEmpty() && secret == entry->password)
        return entry;
    const DevSession *open = session(secret);
    return open && open->accountId == entry->id ? entry : nullptr;
}

const DevAccount &DevDirectory::addVisitor()
{
    ++m_visitors;
    DevAccount visitor;
    visitor.id = QStringLiteral("v%1").arg(m_visitors);
    visitor.account = QStringLiteral("visitor%1").arg(m_visitors);
    visitor.name = QStringLiteral("Listener %1").arg(m_visitors);
    visitor.userType = QStringLiteral("isUser");
    visitor.visitor = 1;
    m_accounts.append(visitor);
    return m_accounts.last();
}

QString DevDirectory::openSession(const DevAccount &account, const QString &roomId)
{
    DevSession session;
    session.key = newKey();
    session.accountId = account.id;
    session.roomId = roomId;
    m_sessions.insert(session.key, session);
    return session.key;
}

DevSession *DevDirectory::session(const QString &key)
{
    const auto it = m_sessions.find(key);
    return it == m_sessions.end() ? nullptr : &*it;
}

const DevSession *DevDirectory::session(const QString &key) const
{
    const auto it = m_sessions.constFind(key);
    return it == m_sessions.constEnd() ? nullptr : &*it;
}

} // namespace devserver
