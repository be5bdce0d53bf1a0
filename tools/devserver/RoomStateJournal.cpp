/*
 * Frames changes to the state as records, appends them to a file, reads such a file back and
 * replays its records on a state. `setRecord` and `appendRecord` build a change, `append` frames a
 * batch with `record` and writes it, and `decode` and `apply` go the other way. The caller's
 * thread writes while a second thread syncs; the two share `m_unsynced` and `m_stopping` under
 * `m_mutex`. `start` has to succeed before `append`, and `close` ends the thread before it closes
 * the descriptor.
 */
#include "RoomStateJournal.h"

#include "StateFile.h"

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/ObjectEncoding.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

using platform::Value;

namespace devserver {

namespace {

const QByteArray kJournalMagic = QByteArrayLiteral("classroom-devserver-journal\n");
constexpr qsizetype kIdBytes = 16;
constexpr qsizetype kJournalHeaderBytes = 28 + 4 + kIdBytes;       // magic, version, snapshot id
constexpr qsizetype kCheckBytes = 8;
// 4 + 8 = 12 bytes stand before each body, so a record with a 30-byte body takes 42 bytes of the
// file.
constexpr qsizetype kRecordHead = 4 + kCheckBytes;           // length, checksum
// As deep as the state file lets the clients' values nest, with the record around them.
constexpr int kJournalMaxDepth = platform::amf::kDefaultMaxDepth + 20;

QByteArray checkOf(const QByteArray &body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).left(kCheckBytes);
}

QString errnoText()
{
    return QString::fromLocal8Bit(strerror(errno));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A signal that interrupts the write before any byte went out is no failure; a short write
        // goes on from `done`.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The place a path names under `node`, made on the way where `make` allows; null when there is none.
Value *placeAt(Value &root, const QList<Value> &path, qsizetype count, bool make)
{
    Value *node = &root;
    for (qsizetype i = 0; i < count; ++i) {
        const Value &step = path.at(i);
        if (step.isString()) {
            if (!node->isObject()) {
                if (!make || !node->isNullish())
                    return nullptr;
                *node = Value::object();
            }
            Value *next = node->objectBodyRef()->find(step.toString());
            if (!next) {
                if (!make)
                    return nullptr;
                node->set(step.toString(), Value::object());
                // Looked up again because the walk needs a pointer to the member as it now sits
                // inside the object.
                next = node->objectBodyRef()->find(step.toString());
            }
            node = next;
        } else if (step.isNumeric() && node->isArray()) {
            const double at = step.toNumber();
            // The negated range test also refuses NaN, and the second test refuses fractions such
            // as 1.5. A position equal to the size is refused too: a path never lengthens an
            // array.
            if (!(at >= 0 && at < double(node->size())) || at != double(qint64(at)))
                return nullptr;
            node = &node->itemsRef()[qsizetype(at)];
        } else {
            return nullptr;
        }
    }
    return node;
}

} // namespace

QByteArray RoomStateJournal::header(const QByteArray &snapshotId)
{
    QByteArray out = kJournalMagic;
    char number[4];
    qToBigEndian<quint32>(kVersion, number);
    out.append(number, 4);
    // Padded with zero bytes or cut to exactly 16, so that the records start at a fixed offset. An
    // id of 10 bytes therefore comes back from `decode` with six zero bytes after it.
    out += snapshotId.leftJustified(kIdBytes, '\0', true);
    return out;
}

QByteArray RoomStateJournal::record(const Value &body)
{
    platform::amf::Amf3Writer writer;
    writer.setMaxDepth(kJournalMaxDepth);
    // Empty stands for "cannot be encoded", which `append` relies on; a framed record has at least
    // its 12 bytes of head.
    if (!writer.write(body))
        return {};
    const QByteArray bytes = writer.take();
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(bytes.size()), out.data());
    out += checkOf(bytes);
    out += bytes;
    return out;
}

Value RoomStateJournal::setRecord(const Value &path, const Value &value)
{
    Value record = Value::object();
    record.set(QStringLiteral("set"), path);
    record.set(QStringLiteral("value"), value);
    return record;
}

Value RoomStateJournal::appendRecord(const Value &path, const Value &value)
{
    Value record = Value::object();
    record.set(QStringLiteral("append"), path);
    record.set(QStringLiteral("value"), value);
    return record;
}

bool RoomStateJournal::apply(Value &state, const Value &record)
{
    // A record without a "set" array is taken as an append; one with neither path fails the next
    // test.
    const bool set = record.get(QStringLiteral("set")).isArray();
    const Value path = record.get(set ? QStringLiteral("set") : QStringLiteral("append"));
    if (!path.isArray() || !record.has(QStringLiteral("value")))
        return false;
    const QList<Value> &steps = path.items();
    if (set) {
        if (steps.isEmpty())
            return false;
        // Walks all steps but the last and makes missing objects on the way: for ["a", "b", "c"]
        // it returns the place of "b", where "c" is then set.
        Value *parent = placeAt(state, steps, steps.size() - 1, true);
        if (!parent)
            return false;
        const Value &last = steps.last();
        if (last.isString() && (parent->isObject() || parent->isNullish())) {
            parent->set(last.toString(), record.get(QStringLiteral("value")));
            return true;
        }
        // Here the last step has to be the position of an item that exists already, since nothing
        // is made.
        Value *item = placeAt(*parent, {last}, 1, false);
        if (!item)
            return false;
        *item = record.get(QStringLiteral("value"));
        return true;
    }
    // The list is not made on the way: a set has to have put an array there before the first
    // append to it.
    Value *list = placeAt(state, steps, steps.size(), false);
    if (!list || !list->isArray())
        return false;
    list->append(record.get(QStringLiteral("value")));
    return true;
}

RoomStateJournal::Read RoomStateJournal::decode(const QByteArray &bytes)
{
    Read read;
    const auto refuse = [&](Failure failure, const QString &reason) {
        read.records.clear();
        read.failure = failure;
        read.reason = reason;
        return read;
    };
    if (!bytes.startsWith(kJournalMagic))
        return refuse(Failure::Damaged, QStringLiteral("not a journal of this server"));
    if (bytes.size() < kJournalHeaderBytes)
        return refuse(Failure::Damaged, QStringLiteral("cut short in its header"));
    const quint32 version = qFromBigEndian<quint32>(bytes.constData() + kJournalMagic.size());
    if (version != kVersion)
        return refuse(Failure::OtherVersion,
                      QStringLiteral("written by version %1 of the journal, this server reads version %2").arg(version).arg(kVersion));
    read.snapshotId = bytes.mid(kJournalMagic.size() + 4, kIdBytes);
    qsizetype at = kJournalHeaderBytes;
    while (at < bytes.size()) {
        const qsizetype left = bytes.size() - at;
        const qsizetype length = left < kRecordHead ? -1 : qsizetype(qFromBigEndian<quint32>(bytes.constData() + at));
        // Fewer than 12 bytes left give -1. With 100 bytes left a record may claim up to 88; a
        // longer one runs past the end. The records read so far stay valid, and `ok` stays true.
        if (length < 0 || length > left - kRecordHead) {
            read.tornTail = true;       // the write a crash interrupted
            break;
        }
        const QByteArray body = bytes.mid(at + kRecordHead, length);
        const bool last = at + kRecordHead + length == bytes.size();
        // A bad checksum is forgiven in the last record only: a crash of the machine can leave the
        // file at its new size without all of its data.
        if (checkOf(body) != bytes.mid(at + 4, kCheckBytes)) {
            if (last) {
                read.tornTail = true;
                break;
            }
            return refuse(Failure::Damaged, QStringLiteral("record %1 does not match its checksum").arg(read.records.size() + 1));
        }
        platform::amf::Amf3Reader reader(body);
        reader.setMaxDepth(kJournalMaxDepth);
        Value record;
        // The value has to fill the body exactly; bytes left over after it refuse the journal.
        if (!reader.read(record) || !reader.atEnd() || !record.isObject())
            return refuse(Failure::Damaged, QStringLiteral("record %1 cannot be read").arg(read.records.size() + 1));
        read.records.append(record);
        at += kRecordHead + length;
    }
    return read;
}

bool RoomStateJournal::start(const QString &path, const QByteArray &snapshotId, QString *error)
{
    // Ends the sync thread of the previous file first: assigning to `m_syncer` while it is
    // joinable would terminate the program.
    close();
    const QByteArray head = header(snapshotId);
    if (!StateFile::writeWhole(path, head, error))
        return false;
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (m_fd < 0) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, errnoText());
        return false;
    }
    // The header counts, so a fresh journal reports 48 bytes and not 0.
    m_bytes = head.size();
    m_stopping = false;
    m_unsynced = false;
    m_syncer = std::thread([this] { syncLoop(); });
    return true;
}

// Body of the sync thread. One pass covers everything written before it, so several appends during
// a slow sync cost a single further one.
void RoomStateJournal::syncLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_unsynced || m_stopping; });
        // Tested before `m_stopping` matters: a stop that comes together with unsynced bytes still
        // gets its sync, and the thread ends on the next pass.
        if (!m_unsynced)
            return;
        // Cleared before the sync and not after it: an append that arrives meanwhile sets it again
        // and gets a pass of its own. The lock is released so that `append` need not wait for the
        // disk.
        m_unsynced = false;
        lock.unlock();
        const bool synced = m_sync(m_fd) == 0;
        const QString why = synced ? QString() : QStringLiteral("cannot sync the journal to the disk: %1").arg(errnoText());
        lock.lock();
        if (!synced) {
            // Runs with `m_mutex` held, so the callback must not call `append` or `close` on this
            // journal: either would block on the same mutex.
            if (m_syncFailed)
                m_syncFailed(why);
            return;
        }
    }
}

bool RoomStateJournal::append(const QList<Value> &records, QString *error)
{
    if (m_fd < 0) {
        *error = QStringLiteral("the journal is not open");
        return false;
    }
    // The whole batch is encoded before the first byte is written, so a record that cannot be
    // encoded leaves the file untouched.
    QByteArray bytes;
    for (const Value &each : records) {
        const QByteArray one = record(each);
        if (one.isEmpty()) {
            *error = QStringLiteral("a change cannot be encoded");
            return false;
        }
        bytes += one;
    }
    if (!writeAll(m_fd, bytes)) {
        *error = QStringLiteral("cannot write the journal: %1").arg(errnoText());
        return false;
    }
    m_bytes += bytes.size();
    {
        const std::lock_guard lock(m_mutex);
        m_unsynced = true;
    }
    m_wake.notify_one();
    return true;
}

void RoomStateJournal::close()
{
    if (m_syncer.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        // The thread uses `m_fd` without the lock, so it has to be gone before the descriptor is
        // closed. A second `close` finds nothing to join and no descriptor, and does nothing.
        m_syncer.join();
    }
    if (m_fd >= 0) {
        ::fdatasync(m_fd);
        ::close(m_fd);
    }
    m_fd = -1;
    m_bytes = 0;
}

} // namespace devserver
