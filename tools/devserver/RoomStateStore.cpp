/*
 * Keeps the room state on disk as a snapshot plus a journal that carries the id of the snapshot it
 * continues, and joins the two into one value again. load and read share readFolder for that, and
 * load also moves refused files aside. writeSnapshot has to succeed once in a run before append
 * keeps anything, because it is what starts the journal. Snapshots, appends, stored files and the
 * probe end in stopKeeping when they fail; it sets m_failure, which nothing here clears, so the
 * first failure ends the writing for the life of the object.
 */
#include "RoomStateStore.h"

#include "RoomStateCodec.h"
#include "StateFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcState, "devserver.state")

using platform::Value;

namespace devserver {

namespace {

// Base64url writes "-" and "_" where plain base64 has "+" and "/", so an encoded path holds no
// separator and is a single file name. filePath encodes and highestStoredNumber decodes with these
// options; with others, files already stored would no longer be found.
constexpr auto kStoredNameEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
// The member of a snapshot that names it, for the journal that goes on from it.
const QString kSnapshotId = QStringLiteral("snapshot");

// What a folder holds, read and checked; `refused` or `unreadable` say why it was not taken.
struct FolderState
{
    Value state = Value::object();
    QString refused;
    QString unreadable;
    bool tornTail = false;
};

// Works in stages and stops at the first that fails: both files are read, the snapshot is decoded,
// then the journal is applied to it if the two belong together. The caller must look at
// `unreadable` and `refused` before it uses `state`, which may be half built when one of them is
// set.
FolderState readFolder(const QString &statePath, const QString &journalPath)
{
    using Outcome = StateFile::Contents::Outcome;
    FolderState out;
    // True only when there are bytes to decode. A missing file gives false and sets no message, so
    // an empty folder ends as an empty state and not as an error.
    const auto take = [&](const QString &path, const StateFile::Contents &contents) {
        if (contents.outcome == Outcome::Unreadable)
            out.unreadable = QStringLiteral("%1: %2").arg(path, contents.error);
        else if (contents.outcome == Outcome::TooLarge)
            out.refused = QStringLiteral("%1: %2").arg(path, contents.error);
        return contents.outcome == Outcome::Read;
    };
    const StateFile::Contents snapshot = StateFile::read(statePath, RoomStateStore::kMaxStateBytes);
    const StateFile::Contents journal = StateFile::read(journalPath, RoomStateStore::kMaxStateBytes);
    const bool hasSnapshot = take(statePath, snapshot);
    const bool hasJournal = take(journalPath, journal);
    // Judged after both reads, so a good snapshot is not used alone when its journal exists but
    // could not be taken: the changes since the snapshot would be lost without a word.
    if (!out.unreadable.isEmpty() || !out.refused.isEmpty())
        return out;
    QByteArray id;
    if (hasSnapshot) {
        RoomStateCodec::Decoded decoded = RoomStateCodec::decode(snapshot.bytes);
        if (!decoded.ok()) {
            out.refused = QStringLiteral("%1: %2").arg(statePath, decoded.reason);
            return out;
        }
        // The id belongs to the file pair, not to the rooms. It is taken out before the state is
        // handed on, and writeSnapshot puts a new one in.
        id = decoded.state.get(kSnapshotId).bytesOr();
        decoded.state.remove(kSnapshotId);
        out.state = decoded.state;
    }
    if (!hasJournal)
        return out;
    const RoomStateJournal::Read read = RoomStateJournal::decode(journal.bytes);
    if (!read.ok()) {
        out.refused = QStringLiteral("%1: %2").arg(journalPath, read.reason);
        return out;
    }
    // A journal that goes on from another snapshot was written before this one, which holds
    // its changes: a crash came between the snapshot and its new journal.
    if (!hasSnapshot || id.isEmpty() || read.snapshotId != id)
        return out;
    // The order matters, since each record changes the state the records before it left. The
    // message counts records from 1.
    for (qsizetype i = 0; i < read.records.size(); ++i) {
        if (!RoomStateJournal::apply(out.state, read.records.at(i))) {
            out.refused = QStringLiteral("%1: record %2 names no place in the state").arg(journalPath).arg(i + 1);
            return out;
        }
    }
    // Set only for a journal that was applied; a torn end in one left from an older snapshot loses
    // nothing and is not reported.
    out.tornTail = read.tornTail;
    return out;
}

} // namespace

RoomStateStore::RoomStateStore(const QString &folder, QObject *parent) : QObject(parent), m_folder(folder)
{
    // Said on the server's thread, as every other failure.
    m_journal.setSyncFailure([this](const QString &why) {
        // The callback may come from another thread, while stopKeeping changes m_failure and
        // closes the journal without a lock. Queued with this object as context, the call runs on
        // the object's own thread, and is dropped if the store is destroyed first.
        QMetaObject::invokeMethod(this, [this, why] { stopKeeping(why); }, Qt::QueuedConnection);
    });
}

RoomStateStore::~RoomStateStore()
{
    // Closed while the members still exist, because the journal's failure callback captures this
    // object.
    m_journal.close();
}

QString RoomStateStore::statePath() const
{
    return QDir(m_folder).filePath(stateFileName());
}

QString RoomStateStore::journalPath() const
{
    return QDir(m_folder).filePath(journalFileName());
}

std::optional<Value> RoomStateStore::load(QString *error)
{
    const FolderState read = readFolder(statePath(), journalPath());
    // Tested before `refused`, and nothing is renamed: the files stay where they are for a later
    // start.
    if (!read.unreadable.isEmpty()) {
        if (error)
            *error = QStringLiteral("the room state %1").arg(read.unreadable);
        return std::nullopt;
    }
    if (read.refused.isEmpty()) {
        if (read.tornTail)
            qCWarning(lcState).noquote() << "the last change in" << journalPath() << "was cut short by a crash and is dropped";
        if (QFileInfo::exists(statePath()))
            qCInfo(lcState).noquote() << "room state taken from" << statePath();
        return read.state;
    }
    // Kept beside, never overwritten by the next write: whoever looks finds what was refused,
    // the snapshot and the journal together.
    const QString suffix = QStringLiteral(".refused-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // Both files get the one suffix made above, so that a refused snapshot and its journal can be
    // matched by name.
    QStringList kept;
    for (const QString &path : {statePath(), journalPath()}) {
        if (!QFileInfo::exists(path))
            continue;
        kept << (QFile::rename(path, path + suffix) ? QStringLiteral("kept as %1").arg(path + suffix)
                                                   : QStringLiteral("%1 could not be renamed").arg(path));
    }
    qCWarning(lcState).noquote() << QStringLiteral("room state refused: %1; %2; the rooms start empty")
                                        .arg(read.refused, kept.join(QStringLiteral(", ")));
    // An empty object lets the server start, unlike the nullopt for an unreadable file.
    return Value::object();
}

Value RoomStateStore::read(const QString &folder)
{
    const FolderState read = readFolder(QDir(folder).filePath(stateFileName()), QDir(folder).filePath(journalFileName()));
    return read.unreadable.isEmpty() && read.refused.isEmpty() ? read.state : Value::null();
}

// Only the first failure is told: later calls return at the check, so the line and the signal come
// once. m_failure is both the reason and the flag, so `why` must not be empty. It is set before
// the signal, and a slot that asks keeping() already gets false.
void RoomStateStore::stopKeeping(const QString &why)
{
    if (!keeping())
        return;
    m_failure = why;
    m_journal.close();
    // Said where the person running the server reads it, at once, whatever the log shows.
    const QByteArray line = QStringLiteral("classroom-devserver: the rooms are no longer kept in %1: %2. The class goes on, "
                                           "but whatever changes from now on is lost when the server stops.\n")
                                .arg(m_folder, why)
                                .toLocal8Bit();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    Q_EMIT keepingStopped(why);
}

bool RoomStateStore::probe()
{
    if (!keeping())
        return false;
    QString error;
    QTemporaryFile draft(QDir(m_folder).filePath(QStringLiteral("probe-XXXXXX")));
    // Goes through what a real write needs. The folder is made first, as the draft is created only
    // by open(); flush hands Qt's buffer to the system and fsync forces it to the disk, where a
    // full or failing disk may first show. The draft removes itself at the end of the scope.
    if (!QDir().mkpath(m_folder) || !draft.open() || draft.write("probe") != 5 || !draft.flush() || ::fsync(draft.handle()) != 0) {
        stopKeeping(QStringLiteral("the folder takes no file: %1").arg(draft.errorString()));
        return false;
    }
    return true;
}

bool RoomStateStore::writeSnapshot(const Value &state)
{
    if (!keeping())
        return false;
    // A fresh id for each snapshot ties it to its journal: readFolder applies a journal only when
    // both hold the same one.
    QByteArray id(16, '\0');
    QRandomGenerator::system()->generate(id.begin(), id.end());
    Value named = state;
    named.set(kSnapshotId, Value::bytes(id));
    const QByteArray bytes = RoomStateCodec::encode(named);
    // Checked before a file is touched, so the last good snapshot and its journal stay as they
    // were.
    if (bytes.isEmpty()) {
        stopKeeping(QStringLiteral("the state cannot be encoded"));
        return false;
    }
    QString error;
    // The snapshot first: until the new journal replaces the old one, the old one is taken for
    // the older snapshot's and left unread.
    if (!StateFile::writeWhole(statePath(), bytes, &error) || !m_journal.start(journalPath(), id, &error)) {
        stopKeeping(error);
        return false;
    }
    // Updated only when both files are in place, so the size is that of the snapshot the open
    // journal continues.
    m_snapshotBytes = bytes.size();
    return true;
}

bool RoomStateStore::append(const QList<Value> &records)
{
    // Before the first snapshot of a run this returns false without stopping the keeping, so false
    // alone does not mean that a write failed.
    if (!journalOpen())
        return false;
    QString error;
    if (!m_journal.append(records, &error)) {
        stopKeeping(error);
        return false;
    }
    return true;
}

QString RoomStateStore::filesFolder() const
{
    return QDir(m_folder).filePath(QStringLiteral("files"));
}

QString RoomStateStore::filePath(const QString &path) const
{
    // For example, the path "a/b" is stored as the file "YS9i". UTF-8 comes first so that names
    // outside Latin-1 survive the way there and back.
    return QDir(filesFolder()).filePath(QString::fromLatin1(path.toUtf8().toBase64(kStoredNameEncoding)));
}

bool RoomStateStore::storeFile(const QString &path, const QByteArray &bytes)
{
    if (!keeping())
        return false;
    QString error;
    if (!QDir(m_folder).mkpath(QStringLiteral("files")))
        error = QStringLiteral("cannot make the folder %1").arg(filesFolder());
    if (!error.isEmpty() || !StateFile::writeWhole(filePath(path), bytes, &error)) {
        // One file that cannot be stored ends the keeping of everything, the journal included.
        stopKeeping(QStringLiteral("the stored file %1 is not kept: %2").arg(path, error));
        return false;
    }
    return true;
}

std::optional<QByteArray> RoomStateStore::storedFile(const QString &path) const
{
    const StateFile::Contents contents = StateFile::read(filePath(path), kMaxStoredFileBytes);
    if (contents.outcome == StateFile::Contents::Outcome::Read)
        return contents.bytes;
    // A file that was never stored is an ordinary answer and stays out of the log; the other
    // outcomes are logged, and the caller gets nullopt for both.
    if (contents.outcome != StateFile::Contents::Outcome::Missing)
        qCWarning(lcState).noquote() << "stored file" << path << "refused:" << contents.error;
    return std::nullopt;
}

int RoomStateStore::highestStoredNumber() const
{
    // At most nine digits, so the largest match, 999999999, still fits an int.
    static const QRegularExpression trailing(QStringLiteral("(\\d{1,9})$"));
    int highest = 0;
    for (const QString &name : QDir(filesFolder()).entryList(QDir::Files)) {
        const QString path = QString::fromUtf8(QByteArray::fromBase64(name.toLatin1(), kStoredNameEncoding));
        // The last extension is cut off first: "upload/files/7.pdf" becomes "7" and counts as 7,
        // while a base name ending in a letter is passed over. Without a match the result stays 0.
        const QRegularExpressionMatch number = trailing.match(QFileInfo(path).completeBaseName());
        if (number.hasMatch())
            highest = std::max(highest, number.captured(1).toInt());
    }
    return highest;
}

} // namespace devserver
