#pragma once

#include "RoomStateCodec.h"
#include "platform/value/Value.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace devserver {

// The changes to the room state since its last snapshot, appended one record at a time, so
// that a change costs what it changes and not what the rooms hold. The file starts with a
// header that names the format, its version and the snapshot it goes on from (its id); each
// record is its length, the start of its SHA-256 and its body, one AMF3 value:
//   {"set": path, "value": v}      the value at `path` becomes v (objects made on the way);
//   {"append": path, "value": v}   v goes after the items of the array at `path`.
// A path is a list of member names and array positions from the state's root.
// A record cut short at the end is the one a crash interrupted: it is dropped. A record that
// does not match its checksum anywhere else, or that cannot be applied, damages the journal.
class RoomStateJournal
{
public:
    static constexpr quint32 kVersion = 1;

    using Failure = RoomStateCodec::Failure;
    struct Read
    {
        QList<platform::Value> records;
        QByteArray snapshotId;      // the snapshot the records go on from
        bool tornTail = false;      // the last record was cut short and dropped
        Failure failure = Failure::None;
        QString reason;
        bool ok() const { return failure == Failure::None; }
    };
    static Read decode(const QByteArray &bytes);

    static QByteArray header(const QByteArray &snapshotId);
    static QByteArray record(const platform::Value &body);
    static platform::Value setRecord(const platform::Value &path, const platform::Value &value);
    static platform::Value appendRecord(const platform::Value &path, const platform::Value &value);
    // Applies one record to `state`; false when it names no place the state has or can have.
    static bool apply(platform::Value &state, const platform::Value &record);

    // A new journal file at `path` that goes on from `snapshotId`, in place of any other one:
    // written whole beside it and renamed over it, then opened to append to.
    bool start(const QString &path, const QByteArray &snapshotId, QString *error);
    // Appends the records: in the system's hands when it returns, so that a crash or a kill of
    // the server loses none, and on the disk itself (synced by a thread of the journal's own,
    // at once and back to back) a moment later: only the machine's own crash may take the
    // changes of that moment.
    bool append(const QList<platform::Value> &records, QString *error);
    bool isOpen() const { return m_fd >= 0; }
    qint64 bytes() const { return m_bytes; }
    // Syncs what was appended and closes the file.
    void close();
    // Told, on the sync thread, why a sync failed; nothing is synced after it.
    void setSyncFailure(std::function<void(const QString &why)> failed) { m_syncFailed = std::move(failed); }
    // How the sync thread puts the file on the disk (0, or -1 with errno): the system's
    // fdatasync, or a disk that fails in a test. Set before `start`.
    using Sync = int (*)(int fd);
    void setSync(Sync sync) { m_sync = sync; }

    RoomStateJournal() = default;
    ~RoomStateJournal() { close(); }
    RoomStateJournal(const RoomStateJournal &) = delete;
    RoomStateJournal &operator=(const RoomStateJournal &) = delete;

private:
    void syncLoop();

    int m_fd = -1;
    qint64 m_bytes = 0;
    std::function<void(const QString &why)> m_syncFailed;
    Sync m_sync = &::fdatasync;
    std::thread m_syncer;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_unsynced = false;
    bool m_stopping = false;
};

} // namespace devserver
