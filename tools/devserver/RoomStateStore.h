#pragma once

#include "platform/value/Value.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace devserver {

// What the rooms hold, kept in the server's state folder so that a restart (a crash included)
// finds the classes as they were. The state file ("room-state", RoomStateCodec) is written
// whole: to a temporary file of the owner's rights only, synced to the disk and renamed over
// the last one, so that a crash at any moment leaves the last whole state. A change is written
// at once, before its news reaches the clients, so that what a client has seen is never lost;
// only a drawing's strokes, which come in bursts of dozens a second, are written together
// within kCoalesceMs of the last write, so that none waits longer.
// Uploaded files keep their bytes beside it, one file each in "files/", named by their path
// in base64url, so that no name from outside can reach out of the folder.
class RoomStateStore : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCoalesceMs = 100;

    explicit RoomStateStore(const QString &folder, QObject *parent = nullptr);
    ~RoomStateStore() override;

    static QString stateFileName() { return QStringLiteral("room-state"); }
    QString statePath() const;

    // The state the folder holds: an empty object when there is none yet. A damaged file or one
    // of another version is refused with a line in the log and kept beside under a name of its
    // own ("room-state.refused-<time>"), and the server starts empty.
    platform::Value load();

    // What is written: the whole state at the moment of writing.
    void setSnapshot(std::function<platform::Value()> snapshot) { m_snapshot = std::move(snapshot); }
    // Something changed: the state is written now (with whatever waits in a burst).
    void changed();
    // One change of a burst (a stroke): written now, or within kCoalesceMs of the last write.
    void changedInBurst();
    // Writes at once what waits (before the process ends, or the media side stops).
    void flush();
    bool pending() const { return m_timer.isActive(); }

    // The bytes of a stored file, by its path in the web application.
    bool storeFile(const QString &path, const QByteArray &bytes);
    std::optional<QByteArray> storedFile(const QString &path) const;

    // Writes `bytes` as `path` or leaves the file as it was: a temporary file beside it (mode
    // 0600), synced, renamed over it, and the folder synced.
    static bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

private:
    void write();
    QString filePath(const QString &path) const;

    QString m_folder;
    std::function<platform::Value()> m_snapshot;
    QTimer m_timer;
    QElapsedTimer m_sinceWrite;     // invalid until the first write
};

} // namespace devserver
