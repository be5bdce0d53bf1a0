/*
 * Runs shared-object clients against a test RTMP server and checks what they store locally, what
 * they are told and what the server holds. A write changes the writer's copy at once and goes out
 * on a later turn of the event loop. The server's answer comes back as a sync change list, which
 * Client records beside the handler calls it gets. The tests wait on those records, then compare
 * both ends through SharedObjectHost. Clients must be opened before they can send, and the order
 * in which they open matters where a test picks a server connection or counts opens.
 */
#include "serverlib/RtmpTestServer.h"
#include "serverlib/ServerLink.h"
#include "serverlib/SharedObjectHost.h"
#include "fixtures/SignalWait.h"
#include "serverlib/TestServerConnection.h"
#include "platform/net/NetConnection.h"
#include "platform/net/SharedObject.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using serverlib::RtmpTestServer;
using serverlib::SharedObjectHost;
using fixtures::waitFor;
using platform::Value;
using platform::amf::ObjectEncoding;
using platform::rtmp::SharedObjectEvent;
using namespace platform::net;

namespace {

// The damaged-message test writes this name's length by hand, as 000e for its 14 characters, so a
// name of another length needs that prefix changed too.
const QString kBoard = QStringLiteral("soWhiteBoard_0");
const QString kPage = QStringLiteral("shareFileData_0");

// Two records differ only in currentCount, so comparing whole records tells which page's write won
// and also that the other fields came through intact.
Value pageRecord(int page)
{
    Value v = Value::object();
    v.set("id", "41");
    v.set("fileName", "lesson.ppt");
    // Numbers as doubles: AMF0 has no integers, so that is what comes back in both encodings.
    v.set("count", 12.0);
    v.set("currentCount", double(page));
    return v;
}

// One participant: a connection, the board's shared object on it, and what it was told.
struct Client
{
    // The handler and the sync recorder are attached before anything connects, so the first answer
    // is recorded too. Both lambdas capture this, so a Client must stay where it was built.
    Client(RtmpTestServer &server, ObjectEncoding encoding) : server(server)
    {
        connection.setObjectEncoding(encoding);
        auto handlers = std::make_shared<FunctionClient>();
        handlers->on("onDrawMove", [this](const QList<Value> &args) {
            calls.append(args);
            return Value();
        });
        so.setClient(handlers);
        QObject::connect(&so, &SharedObject::sync, [this](const QList<Value> &list) { syncs.append(list); });
    }

    // Also serves to reconnect, as the same connection and object are used again. The second wait
    // needs a recorded sync as well as the connected state. After a reconnection the old syncs
    // would meet that half, so the caller clears them first.
    bool open()
    {
        connection.connect(server.rtmpUrl("classroom/room_7"));
        if (!waitFor(&connection, &NetConnection::netStatus, [&] { return connection.isConnected(); }))
            return false;
        return so.connect(&connection) && waitFor(&so, &SharedObject::sync, [&] { return so.isConnected() && !syncs.isEmpty(); });
    }

    // The codes of every change-list entry so far, "code:name" for slot entries.
    QStringList codes() const
    {
        QStringList out;
        // Flattens the lists in order of arrival. A whole-object entry such as clear has no name
        // and stays a bare code, while a slot entry becomes, for example,
        // "change:shareFileData_0".
        for (const auto &list : syncs)
            for (const Value &entry : list)
                out.append(entry.has("name") ? entry["code"].toString() + ":" + entry["name"].toString()
                                             : entry["code"].toString());
        return out;
    }
    // Searches everything recorded so far, so a code from an earlier step satisfies it at once. To
    // wait for the same code a second time, clear syncs first.
    bool waitForCode(const QString &code)
    {
        return waitFor(&so, &SharedObject::sync, [&] { return codes().contains(code); });
    }

    RtmpTestServer &server;
    // Declared before the shared object that uses it, so it is destroyed after that object.
    NetConnection connection;
    SharedObject so{kBoard, QString(), false};
    // One inner list per sync signal, holding that signal's entries; in calls, one inner list per
    // onDrawMove, holding its arguments.
    QList<QList<Value>> syncs;
    QList<QList<Value>> calls;
};

class SharedObjectTest : public ::testing::TestWithParam<ObjectEncoding>
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on to connect to
        // a server that does not listen.
        ASSERT_TRUE(server.listen());
        server.addExtension(&host);
    }
    RtmpTestServer server;
    SharedObjectHost host;
};

} // namespace

TEST_P(SharedObjectTest, ChangesReachOtherClientsAndTheWriterGetsSuccess)
{
    Client a(server, GetParam());
    Client b(server, GetParam());
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(b.open());
    EXPECT_EQ(a.codes(), QStringList{"clear"});
    EXPECT_EQ(host.memberCount(kBoard), 2);

    // A write and a dirty mark of the same slot in one turn go out as one request.
    a.so.setProperty(kPage, pageRecord(1));
    a.so.setDirty(kPage);
    EXPECT_EQ(a.so.data(kPage), pageRecord(1));       // the local copy changes at once
    ASSERT_TRUE(a.waitForCode("success:" + kPage));
    ASSERT_TRUE(b.waitForCode("change:" + kPage));
    EXPECT_EQ(b.so.data(kPage), pageRecord(1));
    EXPECT_EQ(host.slotValues(kBoard).get(kPage), pageRecord(1));
    // Counted before B writes anything, so the total covers A's requests alone: 1 means the write
    // and the dirty mark were joined, 2 that each went out separately.
    int requests = 0;
    for (const auto &message : host.received())
        for (const auto &event : message.events)
            requests += event.type == SharedObjectEvent::Type::RequestChange ? 1 : 0;
    EXPECT_EQ(requests, 1);

    // The change entry names the slot and the value it had before.
    const Value bChange = b.syncs.last().first();
    // The slot did not exist at B before this change, so its old value is undefined. B's next
    // write then shows A the other case, where the old value is page 1.
    EXPECT_EQ(bChange["oldValue"], Value());

    b.so.setProperty(kPage, pageRecord(2));
    ASSERT_TRUE(a.waitForCode("change:" + kPage));
    EXPECT_EQ(a.syncs.last().first()["oldValue"], pageRecord(1));
    EXPECT_EQ(a.so.data(kPage), pageRecord(2));

    // Deleting a slot tells everybody, the writer too.
    a.so.setProperty(kPage, Value());
    // Writing an undefined value is what deletes the slot. The writer is answered with delete
    // here, not with the success an ordinary write gets.
    ASSERT_TRUE(a.waitForCode("delete:" + kPage));
    ASSERT_TRUE(b.waitForCode("delete:" + kPage));
    // Asks for the slot's presence, as reading its value could not tell a removed slot from one
    // left holding undefined.
    EXPECT_FALSE(b.so.data().has(kPage));
    EXPECT_FALSE(host.slotValues(kBoard).has(kPage));
}

TEST_P(SharedObjectTest, LateJoinerGetsClearWithTheSlotsAlreadyInPlace)
{
    Client a(server, GetParam());
    ASSERT_TRUE(a.open());
    a.so.setProperty(kPage, pageRecord(3));
    a.so.setProperty("other", 5.0);
    ASSERT_TRUE(a.waitForCode("success:other"));

    Client late(server, GetParam());
    QList<Value> dataAtClear;
    // Reads the slot inside the signal, since a check after open() would also pass if the slots
    // were filled in after the clear. It must be connected before open(), which is when the clear
    // arrives.
    QObject::connect(&late.so, &SharedObject::sync, [&](const QList<Value> &list) {
        if (list.first()["code"].toString() == "clear")
            dataAtClear.append(late.so.data(kPage));
    });
    ASSERT_TRUE(late.open());
    ASSERT_FALSE(late.syncs.isEmpty());
    EXPECT_EQ(late.syncs.first().first()["code"].toString(), "clear");
    // Exactly one clear came, so the value below was seen at the first and only one.
    ASSERT_EQ(dataAtClear.size(), 1);
    EXPECT_EQ(dataAtClear.first(), pageRecord(3));
    EXPECT_EQ(late.so.data("other"), Value(5.0));
    EXPECT_EQ(late.so.version(), host.version(kBoard));
}

TEST_P(SharedObjectTest, SendCallsTheHandlerOnEveryClientTheSenderToo)
{
    Client a(server, GetParam());
    Client b(server, GetParam());
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(b.open());

    // The numbers are doubles so that the list compares equal after an AMF0 round trip; the colour
    // 0xff00ff travels as 16711935.0.
    const QList<Value> stroke{"wbLine", "7", "isServer", 10.5, 20.0, 2.0, 1.0, double(0xff00ff), 0.0};
    ASSERT_TRUE(a.so.send("onDrawMove", stroke));
    // A name the clients lack is dropped without harm.
    QStringList errors;
    QObject::connect(&b.so, &SharedObject::asyncError, [&](const QString &text) { errors.append(text); });
    ASSERT_TRUE(a.so.send("onUnknown", Value(1.0)));
    // Sent after the unknown call to mark the end: a client that has this one has already dealt
    // with the unknown name, so the error count below is final.
    ASSERT_TRUE(a.so.send("onDrawMove", Value("last")));

    ASSERT_TRUE(waitFor(&b.so, &SharedObject::messageReceived, [&] { return b.calls.size() == 2; }));
    ASSERT_TRUE(waitFor(&a.so, &SharedObject::messageReceived, [&] { return a.calls.size() == 2; }));
    EXPECT_EQ(b.calls.first(), stroke);
    EXPECT_EQ(a.calls.first(), stroke);
    // A single value given to send arrives as a list of one argument.
    EXPECT_EQ(b.calls.last(), QList<Value>{"last"});
    EXPECT_EQ(errors.size(), 1);
    // Nothing of a send is stored.
    EXPECT_EQ(host.slotValues(kBoard).size(), 0);
}

TEST_P(SharedObjectTest, RefusedWriteIsRejectedAndTheServerValueKept)
{
    Client a(server, GetParam());
    ASSERT_TRUE(a.open());
    // Set from the server's side before the refusing policy is in place, which gives A a known
    // value to fall back to.
    host.setSlot(kBoard, kPage, pageRecord(1));
    ASSERT_TRUE(a.waitForCode("change:" + kPage));

    host.setWritePolicy([](const QString &, const QString &, const Value &) { return false; });
    a.so.setProperty(kPage, pageRecord(9));
    ASSERT_TRUE(a.waitForCode("reject:" + kPage));
    // The local copy took page 9 as soon as it was written, so finding page 1 here shows that the
    // reject put the server's value back.
    EXPECT_EQ(a.so.data(kPage), pageRecord(1));
    EXPECT_EQ(host.slotValues(kBoard).get(kPage), pageRecord(1));
}

TEST_P(SharedObjectTest, WritesSentBeforeTheFirstAnswerEachGetTheirOwnAnswer)
{
    Client a(server, GetParam());
    ASSERT_TRUE(a.open());
    // The server takes page 1 and refuses page 2, which is sent before page 1's success came.
    host.setWritePolicy([](const QString &, const QString &, const Value &v) { return v.get("currentCount").toInt() != 2; });
    a.so.setProperty(kPage, pageRecord(1));
    // Delivers the object's queued send now, without returning to the event loop. Otherwise both
    // writes would fall in one turn and go out as one request with one answer, and the server's
    // reply to page 1 could be read before page 2 is written.
    QCoreApplication::sendPostedEvents(&a.so, QEvent::MetaCall);
    a.so.setProperty(kPage, pageRecord(2));
    QCoreApplication::sendPostedEvents(&a.so, QEvent::MetaCall);
    ASSERT_TRUE(a.waitForCode("reject:" + kPage));

    QList<Value> answers;
    for (const auto &list : a.syncs)
        for (const Value &entry : list)
            if (entry["name"].toString() == kPage)
                answers.append(entry);
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers[0]["code"].toString(), "success");
    EXPECT_TRUE(answers[0]["oldValue"].isUndefined());
    EXPECT_EQ(answers[1]["code"].toString(), "reject");
    // The old value is the page accepted just before, not the undefined one from before both
    // writes. Page 1 turns undefined into 1 and succeeds; page 2 is refused and the slot returns
    // to 1.
    EXPECT_EQ(answers[1]["oldValue"], pageRecord(1));
    EXPECT_EQ(a.so.data(kPage), pageRecord(1));
}

TEST_P(SharedObjectTest, ReconnectionResyncsWithClearAndAllSlots)
{
    Client a(server, GetParam());
    Client b(server, GetParam());
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(b.open());
    a.so.setProperty(kPage, pageRecord(1));
    ASSERT_TRUE(b.waitForCode("change:" + kPage));
    const quint32 versionBefore = a.so.version();
    EXPECT_GT(versionBefore, 0u);

    // A loses its connection; meanwhile B changes the page and A writes a slot of its own.
    server.connections().first()->drop();
    ASSERT_TRUE(waitFor(&a.connection, &NetConnection::netStatus, [&] { return !a.connection.isConnected(); }));
    EXPECT_FALSE(a.so.isConnected());
    EXPECT_FALSE(a.so.send("onDrawMove", Value(1)));
    b.so.setProperty(kPage, pageRecord(5));
    ASSERT_TRUE(b.waitForCode("success:" + kPage));
    // Written while disconnected, so it can only be kept locally; its success after the reopening
    // shows that it was sent then.
    a.so.setProperty("offline", true);

    // Drops the first session's entries, so that open() waits for a new sync and the first code
    // checked below belongs to the new session.
    a.syncs.clear();
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(a.waitForCode("success:offline"));
    EXPECT_EQ(a.codes().first(), "clear");
    EXPECT_EQ(a.so.data(kPage), pageRecord(5));
    EXPECT_EQ(host.slotValues(kBoard).get("offline"), Value(true));

    // The object asked with the version it had stored.
    quint32 usedVersion = 0;
    // Opens are counted in the order the server got them: A's first, B's, then A's second, so the
    // third carries the version under test. The count grows only on Use events, because the type
    // is tested first.
    int uses = 0;
    for (const auto &message : host.received())
        for (const auto &event : message.events)
            if (event.type == SharedObjectEvent::Type::Use && ++uses == 3)
                usedVersion = message.version;
    EXPECT_EQ(usedVersion, versionBefore);
}

TEST_P(SharedObjectTest, AnObjectMadeAnewTakesOnlyTheAnswerToItsOwnOpen)
{
    // The server keeps the calls and hands an opener those after the version it has seen, as a
    // whiteboard's drawing is kept.
    struct Kept
    {
        quint32 version;
        SharedObjectHost::Call call;
    };
    QList<Kept> kept;
    host.setCallKeeper(
        [&](const QString &, quint32 version, const QString &handler, const QList<Value> &arguments) {
            kept.append({version, {handler, arguments}});
            return true;
        },
        [&](const QString &, quint32 seen) {
            QList<SharedObjectHost::Call> out;
            // Strictly greater, so an opener already at the newest version is handed nothing,
            // while one that has seen none of the calls gets all three.
            for (const Kept &k : kept)
                if (k.version > seen)
                    out.append(k.call);
            return out;
        });
    Client drawer(server, GetParam());
    ASSERT_TRUE(drawer.open());
    for (double x : {1.0, 2.0, 3.0})
        ASSERT_TRUE(drawer.so.send("onDrawMove", Value(x)));
    ASSERT_TRUE(waitFor(&drawer.so, &SharedObject::messageReceived, [&] { return drawer.calls.size() == 3; }));

    // A client's object that saw all of it opens again on the client's new connection and
    // goes before the server answers; the one made in its place must get the drawing whole,
    // once.
    NetConnection before;
    before.setObjectEncoding(GetParam());
    before.connect(server.rtmpUrl("classroom/room_7"));
    ASSERT_TRUE(waitFor(&before, &NetConnection::netStatus, [&] { return before.isConnected(); }));
    // Made on the heap because it has to go at an exact moment, between sending its second open
    // and the arrival of the answer.
    auto *gone = new SharedObject(kBoard, QString(), false);
    ASSERT_TRUE(gone->connect(&before));
    ASSERT_TRUE(waitFor(gone, &SharedObject::sync, [&] { return gone->isConnected(); }));
    // Being up to date matters: the answer to this object's next open will then carry no kept
    // calls. If the fresh object took that answer as its own, it would miss the drawing.
    ASSERT_EQ(gone->version(), host.version(kBoard));
    NetConnection connection;
    connection.setObjectEncoding(GetParam());
    connection.connect(server.rtmpUrl("classroom/room_7"));
    ASSERT_TRUE(waitFor(&connection, &NetConnection::netStatus, [&] { return connection.isConnected(); }));
    ASSERT_TRUE(gone->connect(&connection));
    // Nothing runs the event loop between the connect and this delete, so the answer is still to
    // come when the fresh object of the same name opens on the same connection.
    delete gone;

    SharedObject fresh(kBoard, QString(), false);
    QList<QList<Value>> calls;
    QStringList codes;
    auto handlers = std::make_shared<FunctionClient>();
    handlers->on("onDrawMove", [&](const QList<Value> &args) {
        calls.append(args);
        return Value();
    });
    fresh.setClient(handlers);
    QObject::connect(&fresh, &SharedObject::sync, [&](const QList<Value> &list) {
        for (const Value &entry : list)
            codes.append(entry["code"].toString());
    });
    ASSERT_TRUE(fresh.connect(&connection));
    ASSERT_TRUE(fresh.connect(&connection));        // asked twice before the answer: one open
    ASSERT_TRUE(waitFor(&fresh, &SharedObject::sync, [&] { return fresh.isConnected(); }));
    // Anything of a second answer would come right behind the first.
    drawer.so.send("onDrawMove", Value("after"));
    // Three kept calls plus the marker make four. A repeated drawing would reach the count early
    // or add entries, and the exact comparison below would fail either way.
    ASSERT_TRUE(waitFor(&fresh, &SharedObject::messageReceived, [&] { return calls.size() >= 4; }));

    EXPECT_EQ(codes, QStringList{"clear"});
    EXPECT_EQ(calls, (QList<QList<Value>>{{1.0}, {2.0}, {3.0}, {"after"}}));
    int uses = 0;
    for (const auto &message : host.received())
        for (const auto &event : message.events)
            uses += event.type == SharedObjectEvent::Type::Use ? 1 : 0;
    EXPECT_EQ(uses, 4);     // the drawer's, the two of the one that went and the fresh one
}

TEST(SharedObject, ConnectNeedsAnOpenConnection)
{
    NetConnection connection;
    SharedObject so(kBoard, QString(), false);
    // Neither a missing connection nor one that was never opened is accepted; both give false at
    // once. Writing still works without one, on the local copy.
    EXPECT_FALSE(so.connect(nullptr));
    EXPECT_FALSE(so.connect(&connection));
    EXPECT_FALSE(so.send("onClear", Value("")));
    so.setProperty(kPage, pageRecord(1));
    EXPECT_EQ(so.data(kPage), pageRecord(1));
}

// Runs each parameterized test once per encoding, with Amf0 or Amf3 at the end of its name in
// place of an index.
INSTANTIATE_TEST_SUITE_P(Encodings, SharedObjectTest, ::testing::Values(ObjectEncoding::Amf0, ObjectEncoding::Amf3),
                         [](const auto &info) { return info.param == ObjectEncoding::Amf0 ? "Amf0" : "Amf3"; });

// Not parameterized, as the message is built by hand for the AMF0 type alone; it therefore sets up
// its own server and host.
TEST(SharedObjectDamage, DamagedServerMessageIsReportedAndKeepsTheSlots)
{
    RtmpTestServer server;
    SharedObjectHost host;
    ASSERT_TRUE(server.listen());
    server.addExtension(&host);
    Client a(server, ObjectEncoding::Amf0);
    ASSERT_TRUE(a.open());
    a.so.setProperty(kPage, pageRecord(1));
    // The slot must be settled before the damage, so that a later difference could only come from
    // the damaged message.
    ASSERT_TRUE(a.waitForCode("success:" + kPage));

    QStringList errors;
    QObject::connect(&a.so, &SharedObject::asyncError, [&](const QString &text) { errors.append(text); });
    // The object's name, then a change event whose length runs past the end of the message.
    platform::rtmp::Message damaged;
    damaged.type = platform::rtmp::MessageType::SharedObjectAmf0;
    // The event announces 0000ffff, or 65535 bytes, and only two follow.
    damaged.payload = QByteArray::fromHex("000e") + kBoard.toUtf8() + QByteArray::fromHex("000000090000000000000000040000ffff0001");
    server.connections().first()->sendMessage(damaged);
    ASSERT_TRUE(waitFor(&a.so, &SharedObject::asyncError, [&] { return !errors.isEmpty(); }));
    // The damage costs only that message: the stored page stays as it was and the object remains
    // connected.
    EXPECT_EQ(a.so.data(kPage), pageRecord(1));
    EXPECT_TRUE(a.so.isConnected());
}
