#include "RoomStateStore.h"

#include "RoomStateCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcState, "devserver.state")

namespace devserver {

namespace {

constexpr auto kStoredNameEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

RoomStateStore::RoomStateStore(const QString &folder, QObject *parent) : QObject(parent), m_folder(folder)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RoomStateStore::write);
}

RoomStateStore::~RoomStateStore()
{
    flush();
}

QString RoomStateStore::statePath() const
{
    return QDir(m_folder).filePath(stateFileName());
}

platform::Value RoomStateStore::load()
{
    QFile file(statePath());
    if (!file.exists())
        return platform::Value::object();
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const RoomStateCodec::Decoded decoded = RoomStateCodec::decode(bytes);
    if (decoded.ok()) {
        qCInfo(lcState).noquote() << "room state taken from" << statePath();
        return decoded.state;
    }
    file.close();
    // Kept beside, never overwritten by the next write: whoever looks finds what was refused.
    const QString aside = statePath() + QStringLiteral(".refused-")
                          + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const bool kept = QFile::rename(statePath(), aside);
    qCWarning(lcState).noquote() << QStringLiteral("room state %1 refused: %2; %3; the rooms start empty")
                                        .arg(statePath(), decoded.reason,
                                             kept ? QStringLiteral("kept as %1").arg(aside) : QStringLiteral("it could not be renamed"));
    return platform::Value::object();
}

void RoomStateStore::changed()
{
    m_timer.stop();
    write();
}

void RoomStateStore::changedInBurst()
{
    if (m_timer.isActive())
        return;
    const qint64 since = m_sinceWrite.isValid() ? m_sinceWrite.elapsed() : kCoalesceMs;
    if (since >= kCoalesceMs)
        write();
    else
        m_timer.start(int(kCoalesceMs - since));
}

void RoomStateStore::flush()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    write();
}

void RoomStateStore::write()
{
    if (!m_snapshot)
        return;
    m_sinceWrite.start();
    const QByteArray bytes = RoomStateCodec::encode(m_snapshot());
    QString error;
    if (bytes.isEmpty())
        qCWarning(lcState).noquote() << "room state not written: it cannot be encoded";
    else if (!writeAtomically(statePath(), bytes, &error))
        qCWarning(lcState).noquote() << "room state not written:" << error;
}

QString RoomStateStore::filePath(const QString &path) const
{
    return QDir(m_folder).filePath(QStringLiteral("files/") + QString::fromLatin1(path.toUtf8().toBase64(kStoredNameEncoding)));
}

bool RoomStateStore::storeFile(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (!QDir(m_folder).mkpath(QStringLiteral("files")) || !writeAtomically(filePath(path), bytes, &error)) {
        qCWarning(lcState).noquote() << "stored file" << path << "not kept:" << error;
        return false;
    }
    return true;
}

std::optional<QByteArray> RoomStateStore::storedFile(const QString &path) const
{
    QFile file(filePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool RoomStateStore::writeAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString folder = QFileInfo(path).absolutePath();
    // The temporary file is made with the owner's rights only.
    QTemporaryFile draft(path + QStringLiteral(".tmp-XXXXXX"));
    if (!draft.open())
        return fail(QStringLiteral("cannot make a file in %1").arg(folder));
    if (draft.write(bytes) != bytes.size() || !draft.flush() || ::fsync(draft.handle()) != 0)
        return fail(QStringLiteral("cannot write %1").arg(draft.fileName()));
    if (::rename(QFile::encodeName(draft.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QStringLiteral("cannot rename %1 to %2").arg(draft.fileName(), path));
    draft.setAutoRemove(false);
    syncFolder(folder);
    return true;
}

} // namespace devserver
