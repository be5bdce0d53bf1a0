/*
 * Replaces and loads whole files for the state folder. A write goes to a draft in the target's own
 * folder, is synced there and then renamed over the target, so a reader finds either the old bytes
 * or the new ones. A load sorts its result into missing, read, unreadable or too large, so that a
 * caller can tell a first start from a damaged or foreign file.
 */
#include "StateFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace devserver {

bool StateFile::syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool StateFile::writeWhole(const QString &path, const QByteArray &bytes, QString *error)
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
        return fail(QStringLiteral("cannot make a file in %1: %2").arg(folder, draft.errorString()));
    // The order matters: flush hands Qt's buffer to the system, and only then can fsync put it on
    // disk. Renaming before that could leave the final name on a half-written file after a crash.
    // On any failure up to the rename, the draft deletes itself as it goes out of scope.
    if (draft.write(bytes) != bytes.size() || !draft.flush() || ::fsync(draft.handle()) != 0)
        return fail(QStringLiteral("cannot write %1: %2").arg(draft.fileName(), QString::fromLocal8Bit(strerror(errno))));
    if (::rename(QFile::encodeName(draft.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QStringLiteral("cannot rename %1 to %2: %3").arg(draft.fileName(), path, QString::fromLocal8Bit(strerror(errno))));
    // The draft's name is gone after the rename, so its destructor has nothing left to remove.
    draft.setAutoRemove(false);
    if (!syncFolder(folder))
        return fail(QStringLiteral("cannot sync the folder %1: %2").arg(folder, QString::fromLocal8Bit(strerror(errno))));
    return true;
}

StateFile::Contents StateFile::read(const QString &path, qint64 maxBytes)
{
    using Outcome = Contents::Outcome;
    const QFileInfo info(path);
    // exists() follows links, so a link to nowhere would look missing; it goes on and ends as
    // Unreadable instead.
    if (!info.exists() && !info.isSymLink())
        return {};
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return {Outcome::Unreadable, {}, QStringLiteral("it cannot be opened: %1").arg(info.isDir() ? QStringLiteral("it is a folder") : file.errorString())};
    if (file.size() > maxBytes)
        return {Outcome::TooLarge, {}, QStringLiteral("it holds %1 bytes, more than the %2 it may").arg(file.size()).arg(maxBytes)};
    // Never more than the limit, whatever the size said a moment ago.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {Outcome::Unreadable, {}, QStringLiteral("it cannot be read: %1").arg(file.errorString())};
    // The one byte asked for beyond the limit tells a full file from an oversized one: with a
    // limit of 10, 10 bytes pass and 11 are TooLarge.
    if (bytes.size() > maxBytes)
        return {Outcome::TooLarge, {}, QStringLiteral("it holds more than the %1 bytes it may").arg(maxBytes)};
    return {Outcome::Read, std::move(bytes), {}};
}

} // namespace devserver
