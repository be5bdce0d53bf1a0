// Keeping the rooms by their changes: the journal's records and what reading makes of a torn or
// damaged one; a kept room coming back no larger than a live room holds it; a stroke and a chat
// line costing the journal what they change however much the room holds, and coming back after
// the server dies without a word; uploads after a refused state never taking a kept file's name;
// a sync the disk refuses stopping the keeping.
#include "EventRecord.h"
#include "BoardCalls.h"
#include "ScriptedPeer.h"
#include "StateFolderServer.h"

#include "DevServer.h"
#include "RollcallBook.h"
#include "RoomApplication.h"
#include "RoomKeeping.h"
#include "RoomStateJournal.h"
#include "RoomStateStore.h"
#include "platform/net/SharedObject.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using devserver::RoomStateJournal;
using devserver::RoomStateStore;
using platform::Value;

namespace {

// A path is a list of steps from the top of the state: a text step names a field of an object, a
// number an index in an array. {"list", 0} is the first item of `list`; an empty path names no
// place inside the state.
Value path(std::initializer_list<Value> steps)
{
    return Value::array(QList<Value>(steps));
}

} // namespace

TEST(RoomStateJournal, RecordsApplyInOrderATornLastOneIsDroppedAndAnyOtherFaultDamagesIt)
{
    const QByteArray head = RoomStateJournal::header(QByteArray(16, 's'));
    // The records build on one another. The first makes `rooms` and `1001` on its way, as the
    // state starts empty. The next sets `list` to [1, 2], the append makes it [1, 2, 3] and the
    // last replaces item 0, giving [9, 2, 3]. In another order the append or the indexed set would
    // find no list.
    const QByteArray first = RoomStateJournal::record(RoomStateJournal::setRecord(path({"rooms", "1001", "lock"}), 1));
    const QByteArray second = RoomStateJournal::record(RoomStateJournal::setRecord(path({"list"}), Value::array({1, 2})));
    const QByteArray third = RoomStateJournal::record(RoomStateJournal::appendRecord(path({"list"}), 3));
    const QByteArray fourth = RoomStateJournal::record(RoomStateJournal::setRecord(path({"list", 0}), 9));
    const QByteArray whole = head + first + second + third + fourth;

    RoomStateJournal::Read read = RoomStateJournal::decode(whole);
    ASSERT_TRUE(read.ok()) << qPrintable(read.reason);
    EXPECT_EQ(read.snapshotId, QByteArray(16, 's'));
    Value state = Value::object();
    for (const Value &record : read.records)
        ASSERT_TRUE(RoomStateJournal::apply(state, record)) << qPrintable(record.debugString());
    EXPECT_EQ(state.get(QStringLiteral("rooms")).get(QStringLiteral("1001")).get(QStringLiteral("lock")).toNumber(), 1);
    EXPECT_EQ(state.get(QStringLiteral("list")), Value::array({9, 2, 3}));

    // The write a crash cut short, at any byte: the records before it stand.
    for (const qsizetype cut : {qsizetype(1), qsizetype(5), fourth.size() - 1}) {
        read = RoomStateJournal::decode(whole.left(whole.size() - cut));
        EXPECT_TRUE(read.ok()) << cut;
        EXPECT_TRUE(read.tornTail) << cut;
        EXPECT_EQ(read.records.size(), 3) << cut;
    }
    QByteArray lastChanged = whole;
    // Here the length is right and one bit is wrong. Because the fault is in the last record, it
    // counts as an unfinished write: reading succeeds with three records and `tornTail` set.
    lastChanged[whole.size() - 1] = char(lastChanged[whole.size() - 1] ^ 1);
    read = RoomStateJournal::decode(lastChanged);
    EXPECT_TRUE(read.ok() && read.tornTail && read.records.size() == 3);

    QByteArray middleChanged = whole;
    // This bit lies in the second record, with whole records after it. A write cut short by a
    // crash cannot look like that, so the journal is reported as damaged and not merely shortened.
    middleChanged[head.size() + first.size() + 13] ^= 1;
    EXPECT_EQ(RoomStateJournal::decode(middleChanged).failure, RoomStateJournal::Failure::Damaged);
    QByteArray otherVersion = whole;
    // A header of another version has its own failure, kept apart from `Damaged`, so that a caller
    // can tell a journal it does not understand from a broken one.
    otherVersion[head.size() - 17] = 7;
    EXPECT_EQ(RoomStateJournal::decode(otherVersion).failure, RoomStateJournal::Failure::OtherVersion);

    // Records that name no place the state can have.
    for (const Value &record : {RoomStateJournal::appendRecord(path({"nothing"}), 1),
                                RoomStateJournal::setRecord(path({"list", 7}), 1),
                                RoomStateJournal::setRecord(path({"list", -1}), 1),
                                RoomStateJournal::setRecord(path({"rooms", "1001", "lock", "deeper"}), 1),
                                RoomStateJournal::setRecord(path({}), 1), Value::object()}) {
        // Each record gets its own copy of the state. By now `list` has three items, so 7 lies
        // past its end and -1 before its start; `lock` is a number and can have no field below it;
        // `nothing` does not exist to be appended to; and an empty object is no record at all.
        Value again = state;
        EXPECT_FALSE(RoomStateJournal::apply(again, record)) << qPrintable(record.debugString());
    }
}

// The limits are tested on the way in: a state far above them is restored, then saved again, and
// the saved form shows what the room really took over.
TEST(RoomKeeping, AKeptRoomComesBackNoLargerThanALiveRoomHoldsIt)
{
    devserver::DevDirectory directory;
    ASSERT_TRUE(directory.load(testsupport::assetsDir() + QStringLiteral("/devserver.json")));
    devserver::RollcallBook rollcalls;
    Value history = Value::array();
    // Each line's content is its own index, so the test can tell which lines were kept as well as
    // how many.
    for (int i = 0; i < 3 * devserver::RoomKeeping::kMaxHistory; ++i) {
        Value line = Value::object();
        line.set(QStringLiteral("content"), QString::number(i));
        history.append(line);
    }
    Value objects = Value::object();
    for (int o = 0; o < 4 * devserver::RoomKeeping::kMaxObjects; ++o) {
        Value contents = Value::object();
        // Both limits are exceeded separately, with too many objects and too many slots in each,
        // so trimming one of the two is not enough to pass.
        for (int s = 0; s < 4 * devserver::RoomKeeping::kMaxSlots; ++s)
            contents.set(QStringLiteral("slot%1").arg(s), s);
        objects.set(QStringLiteral("so%1").arg(o), contents);
    }
    Value entry = Value::object();
    entry.set(QStringLiteral("history"), history);
    entry.set(QStringLiteral("sharedObjects"), objects);
    Value rooms = Value::object();
    rooms.set(QStringLiteral("1001"), entry);
    Value state = Value::object();
    state.set(QStringLiteral("rooms"), rooms);

    devserver::RoomApplication application(directory, rollcalls);
    application.restoreState(state);
    // This has the same shape as the state built above, `rooms`, then the room number, then
    // `history` and `sharedObjects`, so what goes in and what comes out can be compared field by
    // field.
    const Value kept = application.saveState(QStringLiteral("1001")).get(QStringLiteral("rooms")).get(QStringLiteral("1001"));
    const QList<Value> lines = kept.get(QStringLiteral("history")).items();
    ASSERT_EQ(lines.size(), devserver::RoomKeeping::kMaxHistory);
    // The last line put in had the index 3 * `kMaxHistory` - 1. Finding it at the end shows that
    // the excess was taken from the old end of the history.
    EXPECT_EQ(lines.last().get(QStringLiteral("content")).stringOr(), QString::number(3 * devserver::RoomKeeping::kMaxHistory - 1))
        << "the newest lines";
    const Value keptObjects = kept.get(QStringLiteral("sharedObjects"));
    EXPECT_EQ(keptObjects.size(), devserver::RoomKeeping::kMaxObjects);
    for (const auto &[name, contents] : keptObjects.fields())
        EXPECT_EQ(contents.size(), devserver::RoomKeeping::kMaxSlots) << qPrintable(name);
}

namespace {

using e2e::drawDown;
using e2e::drawMoveOrUp;

// The folder as a server killed now leaves it.
void copyFolder(const QString &from, const QString &to)
{
    // `QFile::copy` does not overwrite, so the target folder must not hold these names yet.
    // Subfolders are not copied. A failed assertion leaves this function but not the test that
    // called it.
    for (const QString &name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name))) << qPrintable(name);
}

qint64 journalSize(const QString &folder)
{
    // A new `QFileInfo` is made for each call because an existing one may answer with a size it
    // has cached. A journal that does not exist gives 0.
    return QFileInfo(QDir(folder).filePath(RoomStateStore::journalFileName())).size();
}

} // namespace

// Costs are measured as differences in the journal's size around one action, early on a nearly
// empty board and late on a full one. The folder is then copied while its server still runs, and
// both the kept state and a second server started on the copy are checked.
TEST(RoomStateKeeper, AStrokeAndAChatLineCostTheJournalWhatTheyChangeAndOutliveAKill)
{
    QTemporaryDir folder;
    auto server = e2e::serverOn(folder.path());
    ScriptedPeer teacher(server->webUrl());
    ScriptedPeer alice(server->webUrl());
    for (ScriptedPeer *peer : {&teacher, &alice}) {
        ASSERT_TRUE(peer->signIn(QStringLiteral("1001"), peer == &teacher ? QStringLiteral("teacher") : QStringLiteral("alice"),
                                 peer == &teacher ? QStringLiteral("teacher-pass") : QStringLiteral("alice-pass")));
        peer->join(server->mediaAddress());
        ASSERT_TRUE(testsupport::waitUntil([&] { return !peer->receivedOf(QStringLiteral("loadRoomDataEvent")).isEmpty(); }));
    }
    auto *board = platform::net::SharedObject::getRemote(QStringLiteral("soWhiteBoard_0"), teacher.chat().uri(), false, &teacher);
    int echoed = 0;
    // The handler is connected before the board is, so no echo can be missed. It counts all
    // messages on the board, and each stroke sends three: down, move and up.
    QObject::connect(board, &platform::net::SharedObject::messageReceived, &teacher, [&](const QString &, const QList<Value> &) { ++echoed; });
    ASSERT_TRUE(board->connect(&teacher.chat()));
    ASSERT_TRUE(testsupport::waitUntil([&] { return board->isConnected(); }));
    const QString id = teacher.userRecord().get(QStringLiteral("id")).toString();
    const auto draw = [&](int strokes) {
        const int before = echoed;
        for (int i = 0; i < strokes; ++i) {
            board->send(QStringLiteral("onDrawDown"), drawDown(id, i));
            board->send(QStringLiteral("onDrawMove"), drawMoveOrUp(id, i + 1));
            board->send(QStringLiteral("onDrawUp"), drawMoveOrUp(id, i + 2));
        }
        // The wait is for the messages to come back from the server: draw(500) needs 1,500 more.
        // The journal's size is read straight afterwards, so the comparison depends on a change
        // being in the file before the clients are told of it.
        return testsupport::waitUntil([&] { return echoed == before + 3 * strokes; }, 30000);
    };
    ASSERT_TRUE(draw(1));
    // The first stroke is left out of the measurement, so that anything extra a board costs when
    // it is first drawn on does not count as the price of a stroke.
    const qint64 small = journalSize(folder.path());
    ASSERT_TRUE(draw(1));
    const qint64 earlyStroke = journalSize(folder.path()) - small;
    ASSERT_TRUE(draw(500));
    const qint64 large = journalSize(folder.path());
    ASSERT_TRUE(draw(1));
    // Exact equality is possible because `i` starts at 0 in every call of `draw`, so both measured
    // strokes send the same arguments. What differs is the board under them: 1 stroke before the
    // early one, 502 before the late one.
    const qint64 lateStroke = journalSize(folder.path()) - large;
    EXPECT_GT(earlyStroke, 0);
    EXPECT_EQ(lateStroke, earlyStroke) << "a stroke costs the same on a board of 1,500 calls as on one of 3";
    EXPECT_LT(lateStroke, 2000);

    Value line = Value::object();
    line.set(QStringLiteral("messageType"), QStringLiteral("public"));
    line.set(QStringLiteral("content"), QStringLiteral("Kept before the kill"));
    teacher.send(e2e::eventRecord("messageEvent", {{"message", line}}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alice.receivedOf(QStringLiteral("messageEvent")).isEmpty(); }));
    // The growth since `large` includes the late stroke, so that is taken off and the chat line's
    // own cost remains. The 1,500 and more calls on the board must not be written out again
    // because of it.
    EXPECT_LT(journalSize(folder.path()) - large - lateStroke, 20000) << "the room's record, not its drawing";

    // Killed now: the other server finds what the clients were told, from the snapshot and
    // the journal as they are.
    QTemporaryDir killed;
    // The copy is made with the first server still running. Shutting it down first could write a
    // closing snapshot, and the test would then say nothing about a sudden death.
    copyFolder(folder.path(), killed.path());
    const Value kept = RoomStateStore::read(killed.path());
    const Value calls = kept.get(QStringLiteral("directory")).get(QStringLiteral("rooms")).get(QStringLiteral("1001"))
                            .get(QStringLiteral("boards")).get(QStringLiteral("boards")).at(0)
                            .get(QStringLiteral("strokes")).get(QStringLiteral("calls"));
    // The four calls of `draw` made 1 + 1 + 500 + 1 = 503 strokes of three calls each, 1,509 in
    // all.
    EXPECT_EQ(calls.size(), 3 * 503);
    // The first `rooms` is a section of the whole kept state, beside `directory`. The second
    // belongs to what that section holds, the form the room application saves and restores.
    const QList<Value> history = kept.get(QStringLiteral("rooms")).get(QStringLiteral("rooms")).get(QStringLiteral("1001"))
                                     .get(QStringLiteral("history")).items();
    ASSERT_FALSE(history.isEmpty());
    EXPECT_EQ(history.last().get(QStringLiteral("content")).stringOr(), QStringLiteral("Kept before the kill"));
    auto again = e2e::serverOn(killed.path());
    ScriptedPeer carol(again->webUrl());
    ASSERT_TRUE(carol.signIn(QStringLiteral("1001"), QStringLiteral("carol"), QStringLiteral("carol-pass")));
    carol.join(again->mediaAddress());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !carol.receivedOf(QStringLiteral("loadRoomDataEvent")).isEmpty(); }));
    EXPECT_EQ(carol.receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("roomMessageList")).items().size(), 1);
}

TEST(RoomStateStore, UploadsAfterARefusedStateNeverTakeTheNamesOfTheKeptFiles)
{
    QTemporaryDir folder;
    QNetworkAccessManager http;
    QUrlQuery body;
    body.addQueryItem(QStringLiteral("pdf"), QStringLiteral("first"));
    {
        // The block ends this server before the state file is changed below, so a last write on
        // its way out cannot replace the shortened file.
        auto server = e2e::serverOn(folder.path());
        ASSERT_TRUE(httpExchange(http, server->webUrl() + QStringLiteral("run/?fileName=notes.pdf"), body, true).startsWith(";jsessionid="));
        // Uploads are served under a number, not the name they were sent with, and hold the
        // request body as it came: notes.pdf becomes 1.pdf with the bytes "pdf=first".
        ASSERT_EQ(httpExchange(http, server->webUrl() + QStringLiteral("upload/files/1.pdf"), {}, false), QByteArray("pdf=first"));
    }
    QFile state(QDir(folder.path()).filePath(RoomStateStore::stateFileName()));
    // One byte less is enough for the state to be refused, while the uploaded file itself stays
    // untouched in the folder.
    ASSERT_TRUE(state.open(QIODevice::ReadWrite) && state.resize(state.size() - 1));
    state.close();

    auto server = e2e::serverOn(folder.path());
    EXPECT_TRUE(httpExchange(http, server->webUrl() + QStringLiteral("upload/files/1.pdf"), {}, false).isEmpty())
        << "the refused state named it";
    body.clear();
    body.addQueryItem(QStringLiteral("pdf"), QStringLiteral("second"));
    ASSERT_TRUE(httpExchange(http, server->webUrl() + QStringLiteral("run/?fileName=later.pdf"), body, true).startsWith(";jsessionid="));
    EXPECT_TRUE(httpExchange(http, server->webUrl() + QStringLiteral("upload/files/1.pdf"), {}, false).isEmpty());
    // The server no longer lists 1.pdf but must not give its number out again. The second upload
    // becomes 2.pdf, and the store opened next still finds the first one's bytes under the old
    // name.
    EXPECT_EQ(httpExchange(http, server->webUrl() + QStringLiteral("upload/files/2.pdf"), {}, false), QByteArray("pdf=second"));
    RoomStateStore store(folder.path());
    EXPECT_EQ(store.storedFile(QStringLiteral("upload/files/1.pdf")), std::optional(QByteArray("pdf=first")))
        << "the bytes the refused state names are as they were";
}

// Stopped as a person stops it (SIGTERM), the server writes its last snapshot: the next start
// reads no journal.
TEST(RoomStateStore, AServerAskedToStopWritesItsLastSnapshot)
{
    QTemporaryDir folder;
    QProcess server;
    // A real process is needed here, since the signal goes to a whole process and would end the
    // test if the server ran inside it.
    server.setProgram(QStringLiteral(CLASSROOM_DEVSERVER_BINARY));
    server.setArguments({QStringLiteral("--state"), folder.path(), QStringLiteral("--assets"), testsupport::assetsDir()});
    server.start();
    QString web;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        // The server's address is known just from the line "web " and what follows it on its
        // output, so `mid(4)` cuts off those four characters. `canReadLine` lets whole lines
        // through, which keeps a half-arrived address from being used.
        server.waitForReadyRead(50);
        while (server.canReadLine())
            if (const QString line = QString::fromUtf8(server.readLine()).trimmed(); line.startsWith(QLatin1String("web ")))
                web = line.mid(4);
        return !web.isEmpty();
    }, 20000));
    QNetworkAccessManager http;
    for (const char *name : {"first.pdf", "second.pdf"}) {
        QUrlQuery body;
        body.addQueryItem(QStringLiteral("pdf"), QString::fromLatin1(name));
        ASSERT_TRUE(httpExchange(http, web + QStringLiteral("run/?fileName=") + QString::fromLatin1(name), body, true).startsWith(";jsessionid="));
    }
    const QString journal = QDir(folder.path()).filePath(RoomStateStore::journalFileName());
    // The size is taken after both uploads and before the stop, so the journal holds their
    // changes. It is compared after the process has ended, when nothing can be writing to it any
    // more.
    const qint64 withChanges = QFileInfo(journal).size();
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(10000));
    // Had the signal itself killed the process, this would be `CrashExit`. A normal exit with code
    // 0 shows that the server caught the signal and finished its own way.
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    EXPECT_LT(QFileInfo(journal).size(), withChanges) << "a new journal, empty, beside the last snapshot";
    const Value kept = RoomStateStore::read(folder.path());
    EXPECT_EQ(kept.get(QStringLiteral("files")).get(QStringLiteral("stored")).size(), 2);
}

// A sync the disk refuses (it reports a failed write-back) stops keeping, said once, from the
// server's thread; nothing is written to the journal after it.
TEST(RoomStateStore, ASyncThatFailsStopsKeepingAndSaysSoOnce)
{
    QTemporaryDir folder;
    RoomStateStore store(folder.path());
    // The replacement behaves like a failing system call, with -1 as the result and the reason in
    // `errno`. It is put in before anything is written, so that no append can reach a real sync.
    store.setJournalSync([](int) {
        errno = EIO;
        return -1;
    });
    ASSERT_TRUE(store.load(nullptr).has_value());
    ASSERT_TRUE(store.writeSnapshot(Value::object()));
    // The spy is made before the append because the failure can be reported at any time after it.
    // The append itself still returns true: the record has been written, and the sync's result
    // comes later, through the signal.
    QSignalSpy stopped(&store, &RoomStateStore::keepingStopped);
    EXPECT_TRUE(store.append({RoomStateJournal::setRecord(path({"note"}), 1)})) << "in the system's hands";
    // `wait` runs the event loop and counts just what is emitted from then on. It therefore
    // depends on the failure being reported through this thread's loop and not from inside
    // `append`.
    ASSERT_TRUE(stopped.wait(10000));
    EXPECT_FALSE(store.keeping());
    EXPECT_TRUE(store.failure().contains(QLatin1String("cannot sync the journal"))) << qPrintable(store.failure());
    // The size is read after the failure, so the first record may be part of it. The append and
    // the snapshot that follow must both return false, leave this size as it is and add no second
    // signal.
    const qint64 journal = QFileInfo(store.journalPath()).size();
    EXPECT_FALSE(store.append({RoomStateJournal::setRecord(path({"after"}), 2)}));
    EXPECT_FALSE(store.writeSnapshot(Value::object()));
    EXPECT_EQ(QFileInfo(store.journalPath()).size(), journal) << "nothing written after the failure";
    EXPECT_EQ(stopped.size(), 1) << "said once";
}
