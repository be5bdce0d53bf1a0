/*
 * Keeps pictures, uploads and each room's list of shared files in memory, with bytes held by path
 * and the list pointing to them by that path. An upload is stored and given a session key at once;
 * sharing it is a separate registration, which shortens an address of a stored file to its path.
 * Lookups put the present base address back in front. One counter numbers pictures, uploads and
 * registrations alike, so after picture 1 and upload 2 the next registration gets id 3.
 */
#include "DevFileStore.h"
#include "StateValues.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

namespace devserver {

namespace {
// Only plain names go into stored paths.
QString plain(const QString &text, int max)
{
    // Dots, slashes and non-ASCII letters are dropped before the length is cut, so "a-b/c" with a
    // limit of 2 gives "ab". The result can be empty; the number the callers add still makes the
    // name unique.
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_]"));
    return QString(text).remove(other).left(max);
}
} // namespace

QString DevFileStore::storePicture(const QByteArray &jpeg, const QString &prefix)
{
    const QString name = plain(prefix, 16) + QString::number(++m_next) + QStringLiteral(".jpg");
    store(QStringLiteral("upload/photo/") + name, jpeg);
    return name;
}

QString DevFileStore::receiveUpload(const QString &fileName, const QByteArray &bytes)
{
    const QString type = plain(QFileInfo(fileName).suffix().toLower(), 8);
    Prepared prepared;
    prepared.fileName = QFileInfo(fileName).fileName();
    prepared.fileType = type;
    prepared.path = QStringLiteral("upload/files/%1.%2").arg(++m_next).arg(type);
    store(prepared.path, bytes);
    // Id128 gives bare hex digits. The map is keyed by these alone, so prepared() finds nothing if
    // it is passed the ";jsessionid=" prefix too.
    const QString key = QUuid::createUuid().toString(QUuid::Id128);
    m_sessions.insert(key, prepared);
    return QStringLiteral(";jsessionid=") + key;
}

std::optional<DevFileStore::Prepared> DevFileStore::prepared(const QString &session) const
{
    const auto it = m_sessions.constFind(session);
    if (it == m_sessions.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QByteArray> DevFileStore::fileAt(const QString &path) const
{
    const auto it = m_stored.constFind(path);
    if (it == m_stored.constEnd())
        return std::nullopt;
    return *it;
}

QString DevFileStore::registerFile(const QString &roomId, const platform::Value &fields)
{
    Registered file;
    file.id = QString::number(++m_next);
    file.roomId = roomId;
    file.fields = fields;
    file.fields.set(QStringLiteral("url"), keptAddress(fields.get(QStringLiteral("url")).stringOr()));
    m_files.append(file);
    return file.id;
}

QString DevFileStore::keptAddress(const QString &address) const
{
    const QUrl url(address);
    // The port is not compared, so an address from an earlier run still matches. With web root
    // "/qvlive/", the path "/qvlive/upload/files/3.pdf" becomes "upload/files/3.pdf", but only if
    // bytes are stored there.
    if (url.scheme() != QLatin1String("http") || url.host() != QLatin1String("127.0.0.1") || url.hasQuery()
        || url.hasFragment() || !url.path().startsWith(m_webRoot))
        return address;
    const QString path = url.path().mid(m_webRoot.size());
    return m_stored.contains(path) ? path : address;
}

DevFileStore::Registered DevFileStore::handedOut(Registered file) const
{
    const QString kept = file.fields.get(QStringLiteral("url")).stringOr();
    // Only a path with stored bytes gets the base address; an outside address goes out unchanged.
    if (m_stored.contains(kept))
        file.fields.set(QStringLiteral("url"), m_baseUrl + kept);
    return file;
}

QList<DevFileStore::Registered> DevFileStore::files(const QString &roomId) const
{
    QList<Registered> out;
    for (const Registered &file : m_files)
        if (file.roomId == roomId)
            out.append(handedOut(file));
    return out;
}

std::optional<DevFileStore::Registered> DevFileStore::file(const QString &roomId, const QString &id) const
{
    for (const Registered &file : m_files)
        if (file.roomId == roomId && file.id == id)
            return handedOut(file);
    return std::nullopt;
}

bool DevFileStore::mayRename(const Registered &file, const DevAccount &account, const DevDirectory &directory)
{
    return file.fields.get(QStringLiteral("userID")).stringOr() == account.id || directory.mayManage(account, file.roomId);
}

bool DevFileStore::rename(const QString &roomId, const QString &id, const QString &fileName)
{
    QString name = fileName;
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    name = name.trimmed();
    if (name.isEmpty())
        return false;
    for (Registered &file : m_files) {
        if (file.roomId == roomId && file.id == id) {
            file.fields.set(QStringLiteral("fileName"), name);
            return true;
        }
    }
    return false;
}

void DevFileStore::store(const QString &path, const QByteArray &bytes)
{
    m_stored.insert(path, bytes);
    // Called once the bytes are in the map. restoreState fills the map directly, so restored files
    // are not reported again.
    if (m_storedObserver)
        m_storedObserver(path, bytes);
}

platform::Value DevFileStore::saveState() const
{
    platform::Value files = platform::Value::array();
    for (const Registered &file : m_files) {
        platform::Value entry = platform::Value::object();
        entry.set(QStringLiteral("id"), file.id);
        entry.set(QStringLiteral("roomId"), file.roomId);
        entry.set(QStringLiteral("fields"), file.fields);
        files.append(entry);
    }
    QStringList paths = m_stored.keys();
    // Hash order can differ between runs; sorting makes equal contents give an equal list.
    paths.sort();
    platform::Value state = platform::Value::object();
    state.set(QStringLiteral("files"), files);
    state.set(QStringLiteral("stored"), state::namesValue(paths));
    state.set(QStringLiteral("next"), m_next);
    return state;
}

void DevFileStore::restoreState(const platform::Value &state,
                                const std::function<std::optional<QByteArray>(const QString &path)> &bytesOf)
{
    // Paths must be restored before the registered files, because keptAddress shortens an address
    // only when its path is already in this map. A path whose bytes cannot be had is left out.
    m_stored.clear();
    for (const QString &path : state::namesOf(state.get(QStringLiteral("stored"))))
        if (const auto bytes = bytesOf(path))
            m_stored.insert(path, *bytes);
    m_files.clear();
    for (const platform::Value &entry : state.get(QStringLiteral("files")).items()) {
        Registered file{entry.get(QStringLiteral("id")).stringOr(), entry.get(QStringLiteral("roomId")).stringOr(),
                        entry.get(QStringLiteral("fields"))};
        // An entry without an id or an object of fields is skipped and the rest still load.
        if (file.id.isEmpty() || !file.fields.isObject())
            continue;
        if (const platform::Value url = file.fields.get(QStringLiteral("url")); url.isString())
            file.fields.set(QStringLiteral("url"), keptAddress(url.stringOr()));
        m_files.append(file);
    }
    // The counter never moves back: at 7 with a saved 5 it stays 7, so numbers already given out
    // are not reused.
    m_next = std::max(m_next, state.get(QStringLiteral("next")).toInt());
}

} // namespace devserver
