#pragma once

#include "platform/value/Value.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace devserver {

class DevDirectory;
class DevFileStore;
class RollcallBook;
class RoomApplication;
class RoomStateStore;

// Keeps the rooms' state in the store as it changes, at the cost of the change: a room's event
// writes the parts of that room's record it changed (a chat line: the line), a stroke the one
// call it adds to its board's drawing, the web application's changes its own parts. Each goes
// into the journal before the change's news leaves the server (the clients' sockets send what
// was relayed once the event loop runs again, after the keeper was told). The whole state is written as a new
// snapshot at the first change of a run, when the journal has grown past kSnapshotFactor times
// the last snapshot (at least kMinJournalBytes), and on flush (the server's end), so that the
// journal's cost stays a multiple of what changed.
class RoomStateKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMinJournalBytes = qint64(8) << 20;
    static constexpr int kSnapshotFactor = 4;

    RoomStateKeeper(RoomStateStore &store, DevDirectory &directory, RollcallBook &rollcalls, DevFileStore &files,
                    std::function<platform::Value()> snapshot, QObject *parent = nullptr);

    // The room application of the media side while it runs.
    void setRooms(RoomApplication *rooms) { m_rooms = rooms; }

    void roomChanged(const QString &roomId);
    void drawingChanged(const QString &roomId);
    void webChanged();
    // Writes the whole state as a snapshot when the journal holds changes since the last one.
    void flush();

private:
    // The board and its drawing as last written.
    struct BoardMark
    {
        double id = 0;
        platform::Value page;
        quint64 restarts = 0;
        quint64 taken = 0;
    };
    struct BoardsMark
    {
        QList<BoardMark> boards;
        double current = 0;
        double next = 0;
    };

    void write(const std::function<QList<platform::Value>()> &records);
    // A record setting `path` to `value`, unless the journal holds that already.
    void setIfChanged(const platform::Value &path, const platform::Value &value, QList<platform::Value> &records);
    void historyRecords(const platform::Value &path, const platform::Value &history, QList<platform::Value> &records);
    void writeSnapshot();
    void boardRecords(const QString &roomId, QList<platform::Value> &records);
    static BoardsMark markOf(const platform::Value &saved, const QList<BoardMark> &boards);

    RoomStateStore &m_store;
    DevDirectory &m_directory;
    RollcallBook &m_rollcalls;
    DevFileStore &m_files;
    std::function<platform::Value()> m_snapshot;
    QPointer<RoomApplication> m_rooms;
    // By room: what the journal holds of its boards (none yet: they are written whole).
    QHash<QString, BoardsMark> m_boards;
    // What the journal holds of each part by its path since the snapshot (a chat history: its
    // last line's number).
    QHash<QString, platform::Value> m_written;
    qint64 m_journalAtSnapshot = 0;
};

} // namespace devserver
