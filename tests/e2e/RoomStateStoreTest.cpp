// The development server's room state file: what is written comes back as it was, a damaged
// file or one of another version is refused and kept beside, writes are whole and owner-only,
// and a burst of changes is one write. Then a server object that is replaced by another on the
// same state folder: the rooms come back as the class left them.
#include "EventRecord.h"
#include "ScriptedPeer.h"
#include "StateFolderServer.h"

#include "DevServer.h"
#include "DevWebApplication.h"
#include "RoomApplication.h"
#include "RoomStateCodec.h"
#include "RoomStateJournal.h"
#include "RoomStateStore.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <memory>

using devserver::RoomStateCodec;
using devserver::RoomStateJournal;
using devserver::RoomStateStore;
using platform::Value;

namespace {

// A state with every kind of value a client may put into a room.
Value sampleState()
{
    // The undefined entry and the null entry sit under different keys because a format that merges
    // the two would lose a difference clients can see. The bytes value is given its length of 3:
    // it starts with a zero byte, so a length found by searching for the terminator would be 0.
    Value stroke = Value::object();
    stroke.set(QStringLiteral("points"), Value::array({Value(1), Value(2.5), Value(-3)}));
    stroke.set(QStringLiteral("colour"), Value(0xff8800));
    stroke.set(QStringLiteral("missing"), Value());
    stroke.set(QStringLiteral("none"), Value::null());
    stroke.set(QStringLiteral("when"), Value::date(1766100000000.0));
    stroke.set(QStringLiteral("text"), QStringLiteral("板书 — chalk"));
    stroke.set(QStringLiteral("raw"), Value::bytes(QByteArray("\0\1\2", 3)));
    stroke.set(QStringLiteral("nan"), Value(std::nan("")));
    stroke.set(QStringLiteral("on"), Value(true));
    Value state = Value::object();
    // The same stroke goes in twice. The codec test reads the second one, so a repeated value has
    // to come back as complete as its first occurrence.
    state.set(QStringLiteral("rooms"), Value::array({stroke, stroke}));
    return state;
}

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened gives the same empty result as an empty file. Callers compare
    // contents with it and cannot use it to learn whether a file exists; for a folder the result
    // is empty too.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Truncate drops whatever a store left there, so the file holds exactly `bytes`. The file
    // closes as the function returns, which flushes it before a store reads the path.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList entriesOf(const QString &folder)
{
    // Sorted by name, so lists compare directly with an expected one. Hidden entries are not
    // listed: a file whose name starts with a dot shows up as a count that is too low, not as a
    // name.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The warnings logged while `run` runs, one line each.
QString capturedWarnings(const std::function<void()> &run)
{
    // Qt takes a plain function as message handler, so the lambda cannot capture the local string
    // and reaches it through this static pointer. There is one pointer, so captures must not be
    // nested: the inner one would leave it null for the outer.
    static QString *lines = nullptr;
    QString captured;
    lines = &captured;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        // Messages of other types are dropped while the capture runs, so a count of the captured
        // lines is a count of warnings.
        if (type == QtWarningMsg && lines)
            *lines += message + QLatin1Char('\n');
    });
    run();
    // The earlier handler goes back before the pointer is cleared and before `captured` goes out
    // of scope, so a later message does not write to a string that is gone.
    qInstallMessageHandler(previous);
    lines = nullptr;
    return captured;
}

// While it lives, no file of this process grows beyond `bytes`: a write past it fails as on a
// full disk (and raises no signal).
class FileSizeLimit
{
public:
    // The limit belongs to the whole process, not to one file, so an object of this class should
    // live just around the write that is to fail.
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // The signal is ignored before the limit is lowered. By default it ends the process, so a
        // write over the limit would otherwise kill the test instead of returning an error.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        // The soft limit alone is lowered. The hard limit stays as it was, which lets the
        // destructor raise the soft one again without special rights.
        limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Undone in the reverse order: the limit is lifted while the signal is still ignored, so
        // there is no moment with a low limit and a deadly signal.
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

TEST(RoomStateCodec, WhatIsWrittenComesBackAndADamagedFileOrAnotherVersionIsRefused)
{
    const QByteArray bytes = RoomStateCodec::encode(sampleState());
    ASSERT_FALSE(bytes.isEmpty());
    const RoomStateCodec::Decoded back = RoomStateCodec::decode(bytes);
    ASSERT_TRUE(back.ok()) << qPrintable(back.reason);
    const Value stroke = back.state.get(QStringLiteral("rooms")).items().value(1);
    // `has` is asked as well because reading a key that is not there could look just like reading
    // one that holds undefined; the key itself must survive.
    EXPECT_TRUE(stroke.has(QStringLiteral("missing")) && stroke.get(QStringLiteral("missing")).isUndefined());
    EXPECT_TRUE(stroke.get(QStringLiteral("none")).isNull());
    EXPECT_TRUE(stroke.get(QStringLiteral("when")).isDate());
    EXPECT_TRUE(std::isnan(stroke.get(QStringLiteral("nan")).toNumber()));
    EXPECT_EQ(stroke.get(QStringLiteral("text")).toString(), QStringLiteral("板书 — chalk"));
    EXPECT_EQ(stroke.get(QStringLiteral("raw")).bytesOr(), QByteArray("\0\1\2", 3));
    // NaN is unequal to itself, so comparing the two states value by value would need special
    // cases. Comparing encoded bytes covers the whole state at once, and also requires that
    // encoding the same state twice gives the same bytes.
    EXPECT_EQ(RoomStateCodec::encode(back.state), bytes) << "the state read back writes the same bytes";

    QByteArray otherVersion = bytes;
    // The index is tied to the header's layout. If a field before the version changes its length,
    // this 29 and the one in the store's refusal test must move with it.
    otherVersion[29] = char(otherVersion[29] + 1);       // the version's last byte
    QByteArray changedBody = bytes;
    // Flipping one bit makes the byte differ whatever it was, and the length stays the same. A
    // check of the length alone would therefore accept this file.
    changedBody[bytes.size() - 2] = char(changedBody[bytes.size() - 2] ^ 0x20);
    QByteArray notOurs = bytes;
    notOurs[0] = 'C';
    struct Case
    {
        const char *what;
        QByteArray bytes;
        RoomStateCodec::Failure failure;
    };
    // Another version is kept apart from damage: it is the one case where the bytes are intact but
    // written under other rules. The rest, down to an empty file and plain JSON, must all come out
    // as damaged.
    const QList<Case> cases{
        {"empty", QByteArray(), RoomStateCodec::Failure::Damaged},
        {"cut short in the header", bytes.left(40), RoomStateCodec::Failure::Damaged},
        {"cut short in the body", bytes.left(bytes.size() - 5), RoomStateCodec::Failure::Damaged},
        {"a byte of the body changed", changedBody, RoomStateCodec::Failure::Damaged},
        {"bytes after the end", bytes + "x", RoomStateCodec::Failure::Damaged},
        {"another format", notOurs, RoomStateCodec::Failure::Damaged},
        {"JSON", QByteArray("{\"rooms\": {}}"), RoomStateCodec::Failure::Damaged},
        {"another version", otherVersion, RoomStateCodec::Failure::OtherVersion},
    };
    for (const Case &c : cases) {
        const RoomStateCodec::Decoded refused = RoomStateCodec::decode(c.bytes);
        EXPECT_EQ(refused.failure, c.failure) << c.what;
        // The reason must not be empty, since it is what tells a person reading the log why the
        // file was refused.
        EXPECT_FALSE(refused.reason.isEmpty()) << c.what;
    }
}

// A value whose references name the same text a million times over: a few kilobytes that
// expand to gigabytes for whoever walks them.
Value expandingState()
{
    // The sum: 1000 characters in the text, 1000 entries in `wide`, 1000 entries in `wider`, which
    // makes 1000 x 1000 x 1000 = 10^9 characters, or about 2 GB at two bytes each.
    Value text = Value::array({Value(QString(1000, QLatin1Char('x')))});
    Value wide = Value::array();
    for (int i = 0; i < 1000; ++i)
        wide.append(text);
    Value wider = Value::array();
    for (int i = 0; i < 1000; ++i)
        wider.append(wide);
    Value state = Value::object();
    state.set(QStringLiteral("rooms"), wider);
    return state;
}

QString journalPath(const QTemporaryDir &folder)
{
    return folder.filePath(RoomStateStore::journalFileName());
}

TEST(RoomStateStore, ASnapshotAndTheJournalSinceComeBackAndAStaleOrOrphanedJournalIsLeftUnread)
{
    QTemporaryDir folder;
    {
        // The inner block ends the first run: the store is destroyed before the folder is read, as
        // when a server process has gone.
        RoomStateStore store(folder.path());
        // An empty folder is a normal first start, so load gives a value and not an error.
        ASSERT_TRUE(store.load(nullptr).has_value());
        EXPECT_FALSE(store.journalOpen()) << "a run appends only after its own snapshot";
        // This refused append is not a failed write. The store goes on keeping, as the snapshot
        // and the append that follow both succeed.
        EXPECT_FALSE(store.append({RoomStateJournal::setRecord(Value::array({"a"}), 1)}));
        ASSERT_TRUE(store.writeSnapshot(sampleState()));
        ASSERT_TRUE(store.append({RoomStateJournal::setRecord(Value::array({"lock"}), 1),
                                  RoomStateJournal::appendRecord(Value::array({"rooms"}), QStringLiteral("third"))}));
        // The comparison is exact, so one permission for the group or for others fails it. Qt
        // reports the owner's rights a second time as the current user's, which is why four flags
        // stand for read and write.
        for (const QString &path : {journalPath(folder), store.statePath()})
            EXPECT_EQ(QFile(path).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
                << qPrintable(path);
    }
    const Value back = RoomStateStore::read(folder.path());
    EXPECT_EQ(back.get(QStringLiteral("lock")).toNumber(), 1);
    // Two strokes from the snapshot and one appended by the journal make 3, so both files were
    // read and the journal was applied on top.
    ASSERT_EQ(back.get(QStringLiteral("rooms")).size(), 3);
    EXPECT_EQ(back.get(QStringLiteral("rooms")).at(2).toString(), QStringLiteral("third"));
    EXPECT_FALSE(back.has(QStringLiteral("snapshot"))) << "the snapshot's name is the store's own";

    // A crash between a new snapshot and its journal: the old journal's changes are in the
    // snapshot, and are not applied twice.
    const QByteArray journal = fileBytes(journalPath(folder));
    {
        RoomStateStore store(folder.path());
        // This snapshot already holds the three rooms. Putting the old journal back beside it
        // gives the state a crash would leave; if its append were applied again, the size below
        // would be 4.
        ASSERT_TRUE(store.writeSnapshot(back));
    }
    ASSERT_TRUE(writeFile(journalPath(folder), journal));
    EXPECT_EQ(RoomStateStore::read(folder.path()).get(QStringLiteral("rooms")).size(), 3);
    // Without its snapshot the journal names nothing: whoever deletes the state file starts
    // the class again.
    ASSERT_TRUE(QFile::remove(folder.filePath(RoomStateStore::stateFileName())));
    // The journal is still in the folder here. An empty state shows that its records are not
    // applied to nothing, which would have brought back the lock and one room out of three.
    RoomStateStore store(folder.path());
    const auto loaded = store.load(nullptr);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->fields().isEmpty());
}

TEST(RoomStateStore, ADamagedOversizedOrHostileStateIsRefusedKeptBesideAndTheServerStartsEmpty)
{
    const QByteArray whole = RoomStateCodec::encode(sampleState());
    QByteArray otherVersion = whole;
    // The number set here is the one the log line has to name, as the case below looks for
    // "version 9".
    otherVersion[29] = 9;
    struct Case
    {
        const char *what;
        QString file;               // what is written in the folder
        QByteArray bytes;
        qint64 sparseSize = 0;      // a file this large instead, with nothing in it
        const char *reason;         // in the log line
    };
    const QString state = RoomStateStore::stateFileName();
    const QString journal = RoomStateStore::journalFileName();
    const QByteArray header = RoomStateJournal::header(QByteArray(16, 'i'));
    // The two size cases are one byte over the limit, the smallest size that has to be refused. In
    // the changed journal the damaged record is followed by a whole one, so the damage is not at
    // the end of the file, where a write cut short would leave it.
    const QList<Case> cases{
        {"cut short", state, whole.left(whole.size() - 3), 0, "header names"},
        {"another version", state, otherVersion, 0, "version 9"},
        {"larger than any state the server writes", state, {}, RoomStateStore::kMaxStateBytes + 1, "more than"},
        {"references that expand beyond its size", state, RoomStateCodec::encode(expandingState()), 0, "expand"},
        {"a journal of another format", journal, QByteArray("not a journal"), 0, "not a journal"},
        {"a journal whose first record is changed", journal,
         header + RoomStateJournal::record(Value::object()).replace(14, 1, "!") + RoomStateJournal::record(Value::object()), 0,
         "checksum"},
        {"an oversized journal", journal, {}, RoomStateStore::kMaxStateBytes + 1, "more than"},
    };
    for (const Case &c : cases) {
        QTemporaryDir folder;
        // A journal is read together with a snapshot, so these cases first get a real one. The
        // writer is gone again before its journal is overwritten.
        if (c.file == journal) {
            RoomStateStore writer(folder.path());
            ASSERT_TRUE(writer.writeSnapshot(sampleState()));
        }
        const QString path = folder.filePath(c.file);
        ASSERT_TRUE(writeFile(path, c.bytes)) << c.what;
        // Resizing sets the length without writing the content, so the test need not produce that
        // many bytes itself.
        if (c.sparseSize > 0) {
            ASSERT_TRUE(QFile::resize(path, c.sparseSize)) << c.what;
        }
        // One entry for a damaged state file, two for a damaged journal, as the snapshot stands
        // beside it.
        const QStringList before = entriesOf(folder.path());
        RoomStateStore store(folder.path());
        QString error;
        std::optional<Value> loaded;
        const QString log = capturedWarnings([&] { loaded = store.load(&error); });
        // A refused state is still a successful load, one with an empty object. No value at all
        // means that the server must not start, which the next test covers.
        ASSERT_TRUE(loaded.has_value()) << c.what << ": " << qPrintable(error);
        EXPECT_TRUE(loaded->isObject() && loaded->fields().isEmpty()) << c.what;
        // One line for each refusal, even where both the snapshot and the journal are set aside.
        EXPECT_EQ(log.count(QLatin1Char('\n')), 1) << c.what << ": " << qPrintable(log);
        EXPECT_TRUE(log.contains(QLatin1String(c.reason))) << c.what << ": " << qPrintable(log);
        // Everything that was there is kept beside, under names the next write leaves alone.
        const QStringList after = entriesOf(folder.path());
        EXPECT_EQ(after.size(), before.size()) << c.what;
        // The good snapshot beside a damaged journal is set aside too. Without the changes that
        // followed it, it would bring back an older state as if it were the last.
        for (const QString &name : after)
            EXPECT_TRUE(name.contains(QLatin1String(".refused-"))) << c.what << ": " << qPrintable(name);
        // A refused state file is the single entry here, so the first name is the right one. The
        // oversized file is left out, as comparing it would mean reading it whole into memory.
        if (c.sparseSize == 0 && c.file == state) {
            EXPECT_EQ(fileBytes(folder.filePath(after.first())), c.bytes) << c.what;
        }
        ASSERT_TRUE(store.writeSnapshot(sampleState()));
        // The new snapshot adds a state file and a journal and takes nothing away: 1 + 2 = 3
        // entries after a damaged state file, 2 + 2 = 4 after a damaged journal.
        EXPECT_EQ(entriesOf(folder.path()).size(), before.size() + 2) << c.what;
    }
}

TEST(RoomStateStore, AStateFileThatCannotBeOpenedStopsTheServerWithoutMovingIt)
{
    QTemporaryDir folder;
    // A folder under the state file's name cannot be opened as a file. Its content is unknown
    // rather than damaged, so it may not be renamed like a refused file.
    ASSERT_TRUE(QDir(folder.path()).mkdir(RoomStateStore::stateFileName()));
    RoomStateStore store(folder.path());
    QString error;
    EXPECT_FALSE(store.load(&error).has_value());
    EXPECT_TRUE(error.contains(QLatin1String("cannot be opened"))) << qPrintable(error);
    EXPECT_EQ(entriesOf(folder.path()), QStringList{RoomStateStore::stateFileName()}) << "nothing renamed or made";
    EXPECT_TRUE(QFileInfo(store.statePath()).isDir());

    devserver::DevServer server(testsupport::assetsDir());
    // The server passes the store's refusal on to its caller, and the message has to name the path
    // so that someone can go and look at it.
    EXPECT_FALSE(server.useStateFolder(folder.path(), &error));
    EXPECT_TRUE(error.contains(store.statePath())) << qPrintable(error);
}

// A write the folder does not take stops keeping at once, said on standard error; nothing is
// written after it. The three ways: a full disk (a file size limit), a folder in the way of
// the state file, and a folder in the way of the stored files' folder.
TEST(RoomStateStore, AWriteThatFailsStopsKeepingAndSaysSoOnce)
{
    enum class Way { FullDisk, StateFileBlocked, FilesBlocked };
    for (const Way way : {Way::FullDisk, Way::StateFileBlocked, Way::FilesBlocked}) {
        QTemporaryDir folder;
        RoomStateStore store(folder.path());
        ASSERT_TRUE(store.load(nullptr).has_value());
        ASSERT_TRUE(store.probe());
        ASSERT_TRUE(store.writeSnapshot(sampleState()));
        // The spy starts after a good snapshot, so the one signal counted below comes from the
        // failure made in this round.
        QSignalSpy stopped(&store, &RoomStateStore::keepingStopped);
        bool written = true;
        if (way == Way::FullDisk) {
            // With a journal of 200 bytes, for example, the limit is 300, and a record of 4000
            // characters cannot fit. The limit ends with this block, so the disk takes writes
            // again when the later attempts are made.
            const FileSizeLimit limit(store.journalBytes() + 100);
            written = store.append({RoomStateJournal::setRecord(Value::array({"big"}), QString(4000, QLatin1Char('x')))});
        } else if (way == Way::StateFileBlocked) {
            // A file cannot take the place of a folder, so the snapshot fails at its final name
            // although the folder around it still takes files.
            ASSERT_TRUE(QFile::remove(store.statePath()) && QDir(folder.path()).mkdir(RoomStateStore::stateFileName()));
            written = store.writeSnapshot(sampleState());
        } else {
            // A plain file under this name keeps the stored files' folder from being made. The
            // failure is in storeFile, yet it has to stop the journal and the snapshots as well.
            ASSERT_TRUE(writeFile(folder.filePath(QStringLiteral("files")), "in the way"));
            written = store.storeFile(QStringLiteral("upload/files/1.pdf"), "pdf");
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(store.keeping());
        ASSERT_EQ(stopped.size(), 1);
        EXPECT_FALSE(store.failure().isEmpty());
        // Taken after the failure, because a full disk may leave part of a record behind. What
        // counts is that the journal does not change from here on.
        const QByteArray journal = fileBytes(journalPath(folder));
        EXPECT_FALSE(store.append({RoomStateJournal::setRecord(Value::array({"after"}), 1)}));
        // For a full disk and for blocked files nothing stands in the way of this snapshot any
        // more. It is refused because the store has stopped keeping: one failure is final for this
        // object.
        EXPECT_FALSE(store.writeSnapshot(sampleState()));
        EXPECT_EQ(fileBytes(journalPath(folder)), journal) << "nothing written after the failure";
        EXPECT_EQ(stopped.size(), 1) << "said once";
    }
}

// A folder that takes no file at all (read-only, or not a folder) is said at the start, before
// any class has changed anything.
TEST(RoomStateStore, AFolderThatTakesNoFileStopsKeepingAtTheStart)
{
    QTemporaryDir parent;
    const QString notAFolder = parent.filePath(QStringLiteral("state"));
    // A file in the folder's place refuses entries for every user. A read-only folder would not
    // stop a test that runs as root.
    ASSERT_TRUE(writeFile(notAFolder, "a file where the folder should be"));
    RoomStateStore store(notAFolder);
    QSignalSpy stopped(&store, &RoomStateStore::keepingStopped);
    EXPECT_FALSE(store.probe());
    EXPECT_FALSE(store.keeping());
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_TRUE(store.failure().contains(QLatin1String("takes no file"))) << qPrintable(store.failure());
}

TEST(RoomStateStore, StoredFilesKeepTheirBytesUnderNamesThatStayInTheFolder)
{
    QTemporaryDir folder;
    RoomStateStore store(folder.path());
    // The names a client might send: a usual one, one that climbs out of the folder, an absolute
    // one, the parent folder itself, and one outside ASCII.
    const QStringList paths{QStringLiteral("upload/files/3.pdf"), QStringLiteral("../../etc/passwd"), QStringLiteral("/tmp/x"),
                            QStringLiteral(".."), QStringLiteral("名字.txt")};
    // The content includes the path, so two paths that were turned into the same stored name would
    // show as wrong bytes below and as a missing entry in the count.
    for (const QString &path : paths)
        ASSERT_TRUE(store.storeFile(path, path.toUtf8() + "-bytes")) << qPrintable(path);
    const QStringList stored = entriesOf(folder.filePath(QStringLiteral("files")));
    EXPECT_EQ(stored.size(), paths.size());
    for (const QString &name : stored)
        EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) << qPrintable(name);
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("files")}) << "nothing beside the files folder";
    for (const QString &path : paths)
        EXPECT_EQ(store.storedFile(path), std::optional(path.toUtf8() + "-bytes")) << qPrintable(path);
    // A path that was not stored gives no value, which is not the same as a stored file that is
    // empty.
    EXPECT_FALSE(store.storedFile(QStringLiteral("upload/files/4.pdf")).has_value());
}

namespace {

Value withId(const char *id)
{
    Value user = Value::object();
    user.set(QStringLiteral("id"), QString::fromLatin1(id));
    return user;
}

using e2e::eventRecord;
using e2e::serverOn;

// The room data of the peer's next join; undefined when it is refused.
Value joinedData(ScriptedPeer &peer, const QString &mediaAddress)
{
    // The peer keeps the events of its earlier joins, also those from a server that is gone.
    // Counting first is what tells new room data from old.
    const qsizetype before = peer.receivedOf(QStringLiteral("loadRoomDataEvent")).size();
    peer.join(mediaAddress);
    // The wait ends on new room data or on a status other than success, so a refused join does not
    // use up the full ten seconds.
    testsupport::waitUntil([&] {
        return peer.receivedOf(QStringLiteral("loadRoomDataEvent")).size() > before
               || (!peer.lastStatus().isEmpty() && peer.lastStatus() != QLatin1String("NetConnection.Connect.Success"));
    }, 10000);
    const QList<Value> data = peer.receivedOf(QStringLiteral("loadRoomDataEvent"));
    // Checked again because the wait may have ended by a refusal or by its time limit; then the
    // last entry would belong to an earlier join.
    return data.size() > before ? data.last() : Value();
}

} // namespace

// The class locks the room, gives Alice the floor, chats, sends a file and edits a setting on
// the web; Alice in the room with a room password gave it. The server object goes (as a
// process that ends) and another starts on the same state folder: each finds it all again.
TEST(RoomStateRestart, AnotherServerOnTheSameFolderFindsTheRoomsAsTheClassLeftThem)
{
    QTemporaryDir folder;
    auto server = serverOn(folder.path());
    ScriptedPeer teacher(server->webUrl());
    ScriptedPeer alice(server->webUrl());
    ScriptedPeer guarded(server->webUrl());
    ASSERT_TRUE(teacher.signIn(QStringLiteral("1001"), QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(alice.signIn(QStringLiteral("1001"), QStringLiteral("alice"), QStringLiteral("alice-pass")));
    ASSERT_TRUE(guarded.signIn(QStringLiteral("1002"), QStringLiteral("carol"), QStringLiteral("carol-pass"), QStringLiteral("open-sesame")));
    ASSERT_TRUE(joinedData(teacher, server->mediaAddress()).isObject());
    ASSERT_TRUE(joinedData(alice, server->mediaAddress()).isObject());
    ASSERT_TRUE(joinedData(guarded, server->mediaAddress()).isObject());
    Value line = Value::object();
    line.set(QStringLiteral("messageType"), QStringLiteral("public"));
    line.set(QStringLiteral("content"), QStringLiteral("Before the restart"));
    teacher.send(eventRecord("messageEvent", {{"message", line}}));
    teacher.send(eventRecord("onMicUpEvent", {{"user", withId("11")}}));
    teacher.send(eventRecord("sendRollcallEvent", {}));
    // Alice answers once the roll call has reached her, so her sign-in cannot arrive before the
    // roll call exists. The next wait shows that the server has handled her answer.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alice.receivedOf(QStringLiteral("sendRollcallEvent")).isEmpty(); }));
    alice.send(eventRecord("rollcallEvent", {}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !teacher.receivedOf(QStringLiteral("rollcallEvent")).isEmpty(); }));
    Value file = Value::object();
    file.set(QStringLiteral("id"), QStringLiteral("900001"));
    file.set(QStringLiteral("fileName"), QStringLiteral("listening-exercise.mp3"));
    file.set(QStringLiteral("fileType"), QStringLiteral("mp3"));
    teacher.send(eventRecord("addCurrentShareFileEvent", {{"shareFile", file}}));
    Value vote = Value::object();
    vote.set(QStringLiteral("id"), QStringLiteral("v1"));
    vote.set(QStringLiteral("voteTitle"), QStringLiteral("Ready?"));
    vote.set(QStringLiteral("voteMode"), QStringLiteral("1"));
    Value option = Value::object();
    option.set(QStringLiteral("id"), QStringLiteral("o1"));
    option.set(QStringLiteral("option"), QStringLiteral("Yes"));
    teacher.send(eventRecord("sendVoteEvent", {{"vote", vote}, {"voteOptions", Value::array({option})}}));
    // The lock goes last on the teacher's connection. When Alice hears of it, the events he sent
    // before it have reached the server, so the restart does not cut them off.
    teacher.send(eventRecord("lockEvent", {{"lock", 1.0}}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alice.receivedOf(QStringLiteral("lockEvent")).isEmpty(); }));
    QNetworkAccessManager http;
    QUrlQuery body;
    body.addQueryItem(QStringLiteral("pdf"), QStringLiteral("bytes"));
    const QByteArray sent = httpExchange(http, server->webUrl() + QStringLiteral("run/?fileName=notes.pdf"), body, true);
    ASSERT_TRUE(sent.startsWith(";jsessionid=")) << sent.constData();
    const QString filePath = QStringLiteral("upload/files/1.pdf");
    // The form was sent as the body of the upload, so the stored file holds its encoded text,
    // "pdf=bytes". It is served under the server's own path and not as notes.pdf.
    ASSERT_EQ(httpExchange(http, server->webUrl() + filePath, {}, false), QByteArray("pdf=bytes"));
    QUrlQuery edit;
    for (const auto &[name, value] : {std::pair{"action", "editRoom"}, {"roomID", "1001"}, {"account", "teacher"},
                                      {"password", "teacher-pass"}, {"editType", "note"}, {"editData", "Edited during the class"}})
        edit.addQueryItem(QString::fromLatin1(name), QString::fromLatin1(value));
    teacher.request(edit, true);

    // The old server must be destroyed before the next one is made. Assigning the new one directly
    // would build it first, and two servers would work on the same folder for a moment.
    server.reset();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return alice.lastStatus() == QLatin1String("NetConnection.Connect.Closed")
               && guarded.lastStatus() == QLatin1String("NetConnection.Connect.Closed")
               && teacher.lastStatus() == QLatin1String("NetConnection.Connect.Closed");
    }));
    // This searches the files at the top of the folder. The `files` entry is a folder, for which
    // fileBytes gives nothing.
    for (const QString &name : entriesOf(folder.path()))
        EXPECT_FALSE(fileBytes(folder.filePath(name)).contains("open-sesame")) << "no room password in " << qPrintable(name);
    server = serverOn(folder.path());

    // The same logins come back over new connections, as the clients do with their keys.
    const Value data = joinedData(alice, server->mediaAddress());
    const Value room = data.get(QStringLiteral("room"));
    EXPECT_EQ(room.get(QStringLiteral("lock")).toNumber(), 1);
    EXPECT_EQ(room.get(QStringLiteral("note")).stringOr(), QStringLiteral("Edited during the class"));
    EXPECT_EQ(data.get(QStringLiteral("onMicUser")).get(QStringLiteral("id")).stringOr(), QStringLiteral("11"));
    EXPECT_EQ(data.get(QStringLiteral("user")).get(QStringLiteral("onMic")).toNumber(), 2);
    EXPECT_EQ(data.get(QStringLiteral("currentShareFile")).get(QStringLiteral("id")).stringOr(), QStringLiteral("900001"));
    EXPECT_EQ(data.get(QStringLiteral("currentVote")).get(QStringLiteral("id")).stringOr(), QStringLiteral("v1"));
    const QList<Value> history = data.get(QStringLiteral("roomMessageList")).items();
    // Exactly one message: a chat line that was both in the snapshot and applied again from the
    // journal would show up twice.
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().get(QStringLiteral("content")).stringOr(), QStringLiteral("Before the restart"));

    // The room password's acceptance outlives the server: Carol's login enters room 1002.
    EXPECT_TRUE(joinedData(guarded, server->mediaAddress()).isObject()) << qPrintable(guarded.lastStatus());
    EXPECT_EQ(guarded.lastStatus(), QStringLiteral("NetConnection.Connect.Success"));
    // The lock keeps a newcomer out.
    ScriptedPeer newcomer(server->webUrl());
    // Signing in succeeds and the join is refused, so the lock acts at the door of the room and
    // not on the login.
    ASSERT_TRUE(newcomer.signIn(QStringLiteral("1001"), QStringLiteral("carol"), QStringLiteral("carol-pass")));
    EXPECT_FALSE(joinedData(newcomer, server->mediaAddress()).isObject());
    EXPECT_EQ(newcomer.lastStatus(), QStringLiteral("NetConnection.Connect.Rejected"));
    // The roll call runs on: the presenter ends it and Alice's sign-in counts.
    ASSERT_TRUE(joinedData(teacher, server->mediaAddress()).isObject());
    teacher.send(eventRecord("endRollcallEvent", {}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alice.receivedOf(QStringLiteral("endRollcallEvent")).isEmpty(); }));
    // Alice signed in to the roll call before the restart and not again after it, so the total of
    // 1 comes from the saved state.
    EXPECT_EQ(alice.receivedOf(QStringLiteral("endRollcallEvent")).last().get(QStringLiteral("rollcallSignTotal")).toNumber(), 1);
    // The file sent before is served again.
    EXPECT_EQ(httpExchange(http, server->webUrl() + filePath, {}, false), QByteArray("pdf=bytes"));
}

// Alice has the floor when the server goes. The presenter comes back first: his room data name
// her as the speaker all the same (his client keeps showing her floor), and her return gives
// him her record of the new connection.
TEST(RoomStateRestart, TheSpeakerNotBackYetKeepsTheFloorInTheRoomDataOfThoseBackBeforeHer)
{
    QTemporaryDir folder;
    auto server = serverOn(folder.path());
    ScriptedPeer teacher(server->webUrl());
    ScriptedPeer alice(server->webUrl());
    ASSERT_TRUE(teacher.signIn(QStringLiteral("1001"), QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(alice.signIn(QStringLiteral("1001"), QStringLiteral("alice"), QStringLiteral("alice-pass")));
    ASSERT_TRUE(joinedData(teacher, server->mediaAddress()).isObject());
    ASSERT_TRUE(joinedData(alice, server->mediaAddress()).isObject());
    teacher.send(eventRecord("onMicUpEvent", {{"user", withId("11")}}));
    // Alice hearing of her own floor shows that the server has handled the event before it is
    // taken down.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alice.receivedOf(QStringLiteral("onMicUpEvent")).isEmpty(); }));
    server.reset();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return alice.lastStatus() == QLatin1String("NetConnection.Connect.Closed")
               && teacher.lastStatus() == QLatin1String("NetConnection.Connect.Closed");
    }));
    server = serverOn(folder.path());

    // The teacher joins while Alice has no connection to the new server, so the speaker named here
    // can come from the saved state alone.
    const Value his = joinedData(teacher, server->mediaAddress());
    EXPECT_EQ(his.get(QStringLiteral("onMicUser")).get(QStringLiteral("id")).stringOr(), QStringLiteral("11"));
    EXPECT_EQ(his.get(QStringLiteral("onMicUser")).get(QStringLiteral("onMic")).toNumber(), 2);
    // The teacher may still hold this event from the first server. The count taken before Alice
    // joins makes the wait below look for a new one.
    const qsizetype heard = teacher.receivedOf(QStringLiteral("onMicUpEvent")).size();
    const Value hers = joinedData(alice, server->mediaAddress());
    const QString herClient = hers.get(QStringLiteral("user")).get(QStringLiteral("clientID")).stringOr();
    // The speaker's record must carry the client id of her new connection. The saved one belonged
    // to a connection that no longer exists.
    EXPECT_EQ(hers.get(QStringLiteral("onMicUser")).get(QStringLiteral("clientID")).stringOr(), herClient);
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.receivedOf(QStringLiteral("onMicUpEvent")).size() > heard; }));
    EXPECT_EQ(teacher.receivedOf(QStringLiteral("onMicUpEvent")).last().get(QStringLiteral("onMicUser")).get(QStringLiteral("clientID")).stringOr(),
              herClient);
}
