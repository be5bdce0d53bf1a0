#pragma once

#include "RoomStateJournal.h"
#include "platform/value/Value.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

namespace devserver {

// What the rooms hold, kept in the server's state folder so that a restart (a crash included)
// finds the classes as they were: a snapshot of the whole state ("room-state", RoomStateCodec,
// written whole beside the last one and renamed over it) and the journal of the changes since
// ("room-journal", RoomStateJournal), each record written before it is taken as kept and synced
// to the disk right after (RoomStateJournal::append). Uploaded files keep their bytes beside them, one file each in "files/", named by
// their path in base64url, so that no name from outside can reach out of the folder.
// What the folder holds is outside input: every file is read no larger than the server writes
// it, and a snapshot or a journal that is damaged, too large or expands beyond its size is
// refused whole. When the folder cannot take a write any more, keeping stops: the person
// running the server reads it on standard error at once, and nothing more is written.
class RoomStateStore : public QObject
{
    Q_OBJECT
public:
    // No state file, journal or stored file larger than these is read.
    static constexpr qint64 kMaxStateBytes = qint64(256) << 20;
    // The web application takes no upload larger than its request bodies.
    static constexpr qint64 kMaxStoredFileBytes = qint64(16) << 20;

    explicit RoomStateStore(const QString &folder, QObject *parent = nullptr);
    ~RoomStateStore() override;

    static QString stateFileName() { return QStringLiteral("room-state"); }
    static QString journalFileName() { return QStringLiteral("room-journal"); }
    QString statePath() const;
    QString journalPath() const;

    // The state the folder holds: an empty object when there is none yet. A damaged, oversized
    // or hostile snapshot or journal, or one of another version, is refused with a line in the
    // log and kept beside under a name of its own ("<name>.refused-<time>"), and the server
    // starts empty. Nothing when a state file is there but cannot be read at all (`error`
    // says why): the server does not start over a class it cannot see.
    std::optional<platform::Value> load(QString *error);
    // What the folder holds now, snapshot and journal, read as load reads them but nothing
    // moved; null when it is refused.
    static platform::Value read(const QString &folder);

    // Keeping goes on until a write fails.
    bool keeping() const { return m_failure.isEmpty(); }
    QString failure() const { return m_failure; }
    // Whether changes can be appended: a snapshot was written in this run and keeping goes on.
    bool journalOpen() const { return keeping() && m_journal.isOpen(); }
    qint64 journalBytes() const { return m_journal.bytes(); }
    qint64 snapshotBytes() const { return m_snapshotBytes; }
    // The whole state, after which the journal starts again from it.
    bool writeSnapshot(const platform::Value &state);
    // Changes since the snapshot: kept against a crash of the server when this returns true,
    // on the disk a moment later.
    bool append(const QList<platform::Value> &records);
    // Checks that the folder takes files; says so at once when it does not.
    bool probe();
    // How the journal is synced to the disk (RoomStateJournal::setSync).
    void setJournalSync(RoomStateJournal::Sync sync) { m_journal.setSync(sync); }

    // The bytes of a stored file, by its path in the web application.
    bool storeFile(const QString &path, const QByteArray &bytes);
    std::optional<QByteArray> storedFile(const QString &path) const;
    // The highest number a stored file's name ends with ("upload/files/7.pdf": 7), so that new
    // files are never named as kept ones, whether or not the state that named them was taken.
    int highestStoredNumber() const;

Q_SIGNALS:
    void keepingStopped(const QString &why);

private:
    void stopKeeping(const QString &why);
    QString filePath(const QString &path) const;
    QString filesFolder() const;

    QString m_folder;
    RoomStateJournal m_journal;
    qint64 m_snapshotBytes = 0;
    QString m_failure;
};

} // namespace devserver
