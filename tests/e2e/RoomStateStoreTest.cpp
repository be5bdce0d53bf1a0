// The development server's room state file: what is written comes back as it was, a damaged
// file or one of another version is refused and kept beside, writes are whole and owner-only,
// and a burst of changes is one write. Then a server object that is replaced by another on the
// same state folder: the rooms come back as the class left them.
#include "ScriptedPeer.h"
#include "StateFolderServer.h"

#include "DevServer.h"
#include "DevWebApplication.h"
#include "RoomApplication.h"
#include "RoomStateCodec.h"
#include "RoomStateStore.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using devserver::RoomStateCodec;
using devserver::RoomStateStore;
using platform::Value;

namespace {

// A state with every kind of value a client may put into a room.
Value sampleState()
{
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
    state.set(QStringLiteral("rooms"), Value::array({stroke, stroke}));
    return state;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(RoomStateCodec, WhatIsWrittenComesBackAndADamagedFileOrAnotherVersionIsRefused)
{
    const QByteArray bytes = RoomStateCodec::encode(sampleState());
    ASSERT_FALSE(bytes.isEmpty());
    const RoomStateCodec::Decoded back = RoomStateCodec::decode(bytes);
    ASSERT_TRUE(back.ok()) << qPrintable(back.reason);
    const Value stroke = back.state.get(QStringLiteral("rooms")).items().value(1);
    EXPECT_TRUE(stroke.has(QStringLiteral("missing")) && stroke.get(QStringLiteral("missing")).isUndefined());
    EXPECT_TRUE(stroke.get(QStringLiteral("none")).isNull());
    EXPECT_TRUE(stroke.get(QStringLiteral("when")).isDate());
    EXPECT_TRUE(std::isnan(stroke.get(QStringLiteral("nan")).toNumber()));
    EXPECT_EQ(stroke.get(QStringLiteral("text")).toString(), QStringLiteral("板书 — chalk"));
    EXPECT_EQ(stroke.get(QStringLiteral("raw")).bytesOr(), QByteArray("\0\1\2", 3));
    EXPECT_EQ(RoomStateCodec::encode(back.state), bytes) << "the state read back writes the same bytes";

    QByteArray otherVersion = bytes;
    otherVersion[29] = char(otherVersion[29] + 1);       // the version's last byte
    QByteArray changedBody = bytes;
    changedBody[bytes.size() - 2] = char(changedBody[bytes.size() - 2] ^ 0x20);
    QByteArray notOurs = bytes;
    notOurs[0] = 'C';
    struct Case
    {
        const char *what;
        QByteArray bytes;
        RoomStateCodec::Failure failure;
    };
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
        EXPECT_FALSE(refused.reason.isEmpty()) << c.what;
    }
}

TEST(RoomStateStore, ARefusedFileIsKeptBesideAndTheServerStartsEmpty)
{
    for (const bool otherVersion : {false, true}) {
        QTemporaryDir folder;
        QByteArray bytes = RoomStateCodec::encode(sampleState());
        if (otherVersion)
            bytes[29] = 9;
        else
            bytes.chop(3);
        RoomStateStore store(folder.path());
        ASSERT_TRUE(writeFile(store.statePath(), bytes));
        const Value loaded = store.load();
        EXPECT_TRUE(loaded.isObject() && loaded.fields().isEmpty());
        const QStringList entries = entriesOf(folder.path());
        ASSERT_EQ(entries.size(), 1) << qPrintable(entries.join(QLatin1Char(' ')));
        EXPECT_TRUE(entries.first().startsWith(RoomStateStore::stateFileName() + QStringLiteral(".refused-")));
        EXPECT_EQ(fileBytes(folder.filePath(entries.first())), bytes) << "the refused file is kept as it was";

        // The next write makes a new state file and leaves the refused one alone.
        store.setSnapshot([] { return sampleState(); });
        store.changed();
        store.flush();
        EXPECT_EQ(entriesOf(folder.path()).size(), 2);
        EXPECT_TRUE(RoomStateCodec::decode(fileBytes(store.statePath())).ok());
    }
}

// A stroke alone is written at once; the rest of a burst is one more write, within the delay.
TEST(RoomStateStore, ABurstOfChangesIsOneWholeOwnerOnlyWriteWithinTheShortDelay)
{
    QTemporaryDir folder;
    RoomStateStore store(folder.path());
    int snapshots = 0;
    int strokes = 0;
    store.setSnapshot([&] {
        ++snapshots;
        Value state = Value::object();
        state.set(QStringLiteral("strokes"), strokes);
        return state;
    });
    // A crash in the middle of an earlier write left its temporary file: it changes nothing.
    ASSERT_TRUE(writeFile(store.statePath() + QStringLiteral(".tmp-crashed"), QByteArray("classroom-dev")));
    const auto written = [&] { return RoomStateCodec::decode(fileBytes(store.statePath())).state.get(QStringLiteral("strokes")).toInt(); };
    QElapsedTimer burst;
    burst.start();
    for (strokes = 1; strokes <= 50; ++strokes) {
        store.changedInBurst();
        if (strokes == 1) {
            EXPECT_EQ(written(), 1) << "the first change is written at once";
        }
    }
    --strokes;
    // (Unless this machine took longer than the delay for the burst itself.)
    if (burst.elapsed() < RoomStateStore::kCoalesceMs) {
        EXPECT_EQ(snapshots, 1) << "the others wait";
        EXPECT_TRUE(store.pending());
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return !store.pending(); }, 5000));
    EXPECT_LE(snapshots, 3);
    EXPECT_EQ(written(), 50);
    const int afterBurst = snapshots;
    const RoomStateCodec::Decoded whole = RoomStateCodec::decode(fileBytes(store.statePath()));
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(QFile(store.statePath()).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(entriesOf(folder.path()), (QStringList{RoomStateStore::stateFileName(), RoomStateStore::stateFileName() + QStringLiteral(".tmp-crashed")}))
        << "no temporary file of its own left behind";
    EXPECT_TRUE(store.load().has(QStringLiteral("strokes")));

    // Nothing waits: a flush writes nothing.
    store.flush();
    EXPECT_EQ(snapshots, afterBurst);
    // Any change but a stroke is written at once, even right after a write, and takes the
    // strokes that wait with it: a kill that follows the clients' news of it loses nothing.
    strokes = 51;
    store.changedInBurst();
    store.changedInBurst();
    strokes = 52;
    store.changed();
    EXPECT_FALSE(store.pending());
    EXPECT_EQ(written(), 52);
    strokes = 53;
    store.changed();
    EXPECT_EQ(written(), 53) << "a second change within the delay is not held back";
}

TEST(RoomStateStore, StoredFilesKeepTheirBytesUnderNamesThatStayInTheFolder)
{
    QTemporaryDir folder;
    RoomStateStore store(folder.path());
    const QStringList paths{QStringLiteral("upload/files/3.pdf"), QStringLiteral("../../etc/passwd"), QStringLiteral("/tmp/x"),
                            QStringLiteral(".."), QStringLiteral("名字.txt")};
    for (const QString &path : paths)
        ASSERT_TRUE(store.storeFile(path, path.toUtf8() + "-bytes")) << qPrintable(path);
    const QStringList stored = entriesOf(folder.filePath(QStringLiteral("files")));
    EXPECT_EQ(stored.size(), paths.size());
    for (const QString &name : stored)
        EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) << qPrintable(name);
    EXPECT_EQ(entriesOf(folder.path()), QStringList()) << "nothing beside the files folder";
    for (const QString &path : paths)
        EXPECT_EQ(store.storedFile(path), std::optional(path.toUtf8() + "-bytes")) << qPrintable(path);
    EXPECT_FALSE(store.storedFile(QStringLiteral("upload/files/4.pdf")).has_value());
}

namespace {

Value roomEvent(const char *type, std::initializer_list<std::pair<const char *, Value>> fields)
{
    Value record = Value::object();
    record.set(QStringLiteral("red5Type"), QString::fromLatin1(type));
    for (const auto &[name, value] : fields)
        record.set(QString::fromLatin1(name), value);
    return record;
}

Value withId(const char *id)
{
    Value user = Value::object();
    user.set(QStringLiteral("id"), QString::fromLatin1(id));
    return user;
}

using e2e::serverOn;

// The room data of the peer's next join; undefined when it is refused.
Value joinedData(ScriptedPeer &peer, const QString &mediaAddress)
{
    const qsizetype before = peer.receivedOf(QStringLiteral("loadRoomDataEvent")).size();
    peer.join(mediaAddress);
    testsupport::waitUntil([&] {
        return peer.receivedOf(QStringLiteral("loadRoomDataEvent")).size() > before
               || (!peer.lastStatus().isEmpty() && peer.lastStatus() != QLatin1String("NetConnection.Connect.Success"));
    }, 10000);
    const QList<Value> data = peer.receivedOf(QStringLiteral("loadRoomDataEvent"));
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
    teacher.send(roomEvent("messageEvent", {{"message", line}}));
    teacher.send(roomEvent("onMicUpEvent", {{"user", withId("11")}}));
    teacher.send(roomEvent("sendRollcallEvent", {}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alice.receivedOf(QStringLiteral("sendRollcallEvent")).isEmpty(); }));
    alice.send(roomEvent("rollcallEvent", {}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !teacher.receivedOf(QStringLiteral("rollcallEvent")).isEmpty(); }));
    Value file = Value::object();
    file.set(QStringLiteral("id"), QStringLiteral("900001"));
    file.set(QStringLiteral("fileName"), QStringLiteral("listening-exercise.mp3"));
    file.set(QStringLiteral("fileType"), QStringLiteral("mp3"));
    teacher.send(roomEvent("addCurrentShareFileEvent", {{"shareFile", file}}));
    Value vote = Value::object();
    vote.set(QStringLiteral("id"), QStringLiteral("v1"));
    vote.set(QStringLiteral("voteTitle"), QStringLiteral("Ready?"));
    vote.set(QStringLiteral("voteMode"), QStringLiteral("1"));
    Value option = Value::object();
    option.set(QStringLiteral("id"), QStringLiteral("o1"));
    option.set(QStringLiteral("option"), QStringLiteral("Yes"));
    teacher.send(roomEvent("sendVoteEvent", {{"vote", vote}, {"voteOptions", Value::array({option})}}));
    teacher.send(roomEvent("lockEvent", {{"lock", 1.0}}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alice.receivedOf(QStringLiteral("lockEvent")).isEmpty(); }));
    QNetworkAccessManager http;
    QUrlQuery body;
    body.addQueryItem(QStringLiteral("pdf"), QStringLiteral("bytes"));
    const QByteArray sent = httpExchange(http, server->webUrl() + QStringLiteral("run/?fileName=notes.pdf"), body, true);
    ASSERT_TRUE(sent.startsWith(";jsessionid=")) << sent.constData();
    const QString filePath = QStringLiteral("upload/files/1.pdf");
    ASSERT_EQ(httpExchange(http, server->webUrl() + filePath, {}, false), QByteArray("pdf=bytes"));
    QUrlQuery edit;
    for (const auto &[name, value] : {std::pair{"action", "editRoom"}, {"roomID", "1001"}, {"account", "teacher"},
                                      {"password", "teacher-pass"}, {"editType", "note"}, {"editData", "Edited during the class"}})
        edit.addQueryItem(QString::fromLatin1(name), QString::fromLatin1(value));
    teacher.request(edit, true);

    server.reset();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return alice.lastStatus() == QLatin1String("NetConnection.Connect.Closed")
               && guarded.lastStatus() == QLatin1String("NetConnection.Connect.Closed")
               && teacher.lastStatus() == QLatin1String("NetConnection.Connect.Closed");
    }));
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
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().get(QStringLiteral("content")).stringOr(), QStringLiteral("Before the restart"));

    // The room password's acceptance outlives the server: Carol's login enters room 1002.
    EXPECT_TRUE(joinedData(guarded, server->mediaAddress()).isObject()) << qPrintable(guarded.lastStatus());
    EXPECT_EQ(guarded.lastStatus(), QStringLiteral("NetConnection.Connect.Success"));
    // The lock keeps a newcomer out.
    ScriptedPeer newcomer(server->webUrl());
    ASSERT_TRUE(newcomer.signIn(QStringLiteral("1001"), QStringLiteral("carol"), QStringLiteral("carol-pass")));
    EXPECT_FALSE(joinedData(newcomer, server->mediaAddress()).isObject());
    EXPECT_EQ(newcomer.lastStatus(), QStringLiteral("NetConnection.Connect.Rejected"));
    // The roll call runs on: the presenter ends it and Alice's sign-in counts.
    ASSERT_TRUE(joinedData(teacher, server->mediaAddress()).isObject());
    teacher.send(roomEvent("endRollcallEvent", {}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alice.receivedOf(QStringLiteral("endRollcallEvent")).isEmpty(); }));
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
    teacher.send(roomEvent("onMicUpEvent", {{"user", withId("11")}}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alice.receivedOf(QStringLiteral("onMicUpEvent")).isEmpty(); }));
    server.reset();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return alice.lastStatus() == QLatin1String("NetConnection.Connect.Closed")
               && teacher.lastStatus() == QLatin1String("NetConnection.Connect.Closed");
    }));
    server = serverOn(folder.path());

    const Value his = joinedData(teacher, server->mediaAddress());
    EXPECT_EQ(his.get(QStringLiteral("onMicUser")).get(QStringLiteral("id")).stringOr(), QStringLiteral("11"));
    EXPECT_EQ(his.get(QStringLiteral("onMicUser")).get(QStringLiteral("onMic")).toNumber(), 2);
    const qsizetype heard = teacher.receivedOf(QStringLiteral("onMicUpEvent")).size();
    const Value hers = joinedData(alice, server->mediaAddress());
    const QString herClient = hers.get(QStringLiteral("user")).get(QStringLiteral("clientID")).stringOr();
    EXPECT_EQ(hers.get(QStringLiteral("onMicUser")).get(QStringLiteral("clientID")).stringOr(), herClient);
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.receivedOf(QStringLiteral("onMicUpEvent")).size() > heard; }));
    EXPECT_EQ(teacher.receivedOf(QStringLiteral("onMicUpEvent")).last().get(QStringLiteral("onMicUser")).get(QStringLiteral("clientID")).stringOr(),
              herClient);
}
