// A whiteboard's drawing kept by the development server: the calls that draw it are kept per
// board (bounded), given to whoever opens the board later, also after the server process
// ended and another started on the same state folder, and started again by a new page or a
// clear.
#include "BoardCalls.h"
#include "DevServer.h"
#include "ScriptedPeer.h"
#include "StateFolderServer.h"
#include "StrokeLog.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include "platform/net/SharedObject.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using devserver::StrokeLog;
using platform::Value;

namespace {

using e2e::drawDown;
using e2e::drawMoveOrUp;

QStringList handlersOf(const QList<StrokeLog::Call> &calls)
{
    QStringList out;
    for (const StrokeLog::Call &call : calls)
        out << call.handler;
    return out;
}

} // namespace

TEST(StrokeLog, KeepsWhatDrawsAsTheCallsCameAndStartsAgainOnAClear)
{
    StrokeLog log;
    const QString t = QStringLiteral("11");
    struct Case
    {
        const char *handler;
        QList<Value> arguments;
        bool kept;
    } cases[] = {
        {"onDrawMove", drawMoveOrUp(t, 1), false},                      // a pointer passing over
        {"onDrawUp", drawMoveOrUp(t, 1), false},                        // a release without a press
        {"onDrawDown", drawDown(t, 1), true},
        {"onDrawMove", drawDown(t, 2), false},                          // not the wire's arguments
        {"onDrawMove", drawMoveOrUp(t, 2), true},
        {"onDrawMove", {Value(QStringLiteral("wbPen")), Value(t), Value(QStringLiteral("isServer")), Value::object(),
                        Value(1.0), Value(1.0), Value(1.0), Value(1.0), Value(1.0)}, false},      // no number
        {"onDrawUp", drawMoveOrUp(t, 3), true},
        {"onDrawRollOver", {Value(QStringLiteral("wbPen")), Value(t), Value(1.0), Value(1.0)}, false},
        {"onDrawKeyUp", {Value(QStringLiteral("wbFont")), Value(t), Value(QStringLiteral("isServer")),
                         Value(QString(StrokeLog::kMaxText + 1, QLatin1Char('x'))), Value(0.0)}, false},
        {"onDrawFoucusKeyUp", {Value(QStringLiteral("wbFont")), Value(t), Value(QStringLiteral("isServer")),
                               Value(QStringLiteral("Hello")), Value(0.0)}, true},
        {"somethingElse", {Value(t)}, false},
    };
    quint32 version = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.handler);
        const bool kept = log.take(version + 1, QString::fromLatin1(c.handler), c.arguments);
        EXPECT_EQ(kept, c.kept);
        version += kept ? 1 : 0;
    }
    EXPECT_EQ(handlersOf(log.since(0)),
              QStringList({"onDrawDown", "onDrawMove", "onDrawUp", "onDrawFoucusKeyUp"}));
    EXPECT_EQ(handlersOf(log.since(2)), QStringList({"onDrawUp", "onDrawFoucusKeyUp"}));
    EXPECT_TRUE(log.since(4).isEmpty());
    EXPECT_EQ(log.version(), 4u);

    // A clear starts the drawing again: a client that saw the board before is told to clear, one
    // that saw nothing of it has nothing to be given.
    ASSERT_TRUE(log.take(5, QStringLiteral("onClear"), {Value(t)}));
    EXPECT_EQ(handlersOf(log.since(3)), QStringList{"onClear"});
    EXPECT_TRUE(log.since(0).isEmpty());
    // So does a new page, which every client clears itself for.
    log.take(6, QStringLiteral("onDrawDown"), drawDown(t, 1));
    log.reset(7);
    EXPECT_TRUE(log.since(0).isEmpty());
    EXPECT_EQ(log.version(), 7u);

    // What it saves comes back the same.
    log.take(8, QStringLiteral("onDrawDown"), drawDown(t, 1));
    log.take(9, QStringLiteral("onDrawMove"), drawMoveOrUp(t, 2));
    StrokeLog again;
    again.restoreState(log.saveState());
    EXPECT_EQ(handlersOf(again.since(0)), QStringList({"onDrawDown", "onDrawMove"}));
    EXPECT_EQ(again.version(), 9u);
    EXPECT_EQ(again.since(8).first().arguments, drawMoveOrUp(t, 2));
    // The press still open goes on after a restore.
    EXPECT_TRUE(again.take(10, QStringLiteral("onDrawUp"), drawMoveOrUp(t, 3)));
}

TEST(StrokeLog, HoldsAtMostItsBoundDroppingTheOldestWholeStrokes)
{
    StrokeLog log;
    const QString t = QStringLiteral("11");
    quint32 version = 0;
    // Strokes of a press, 98 moves and a release: 100 calls each, ten more than it holds.
    const int strokes = StrokeLog::kMaxCalls / 100 + 10;
    for (int stroke = 0; stroke < strokes; ++stroke) {
        log.take(++version, QStringLiteral("onDrawDown"), drawDown(t, stroke));
        for (int i = 0; i < 98; ++i)
            log.take(++version, QStringLiteral("onDrawMove"), drawMoveOrUp(t, stroke));
        log.take(++version, QStringLiteral("onDrawUp"), drawMoveOrUp(t, stroke));
    }
    EXPECT_LE(log.size(), StrokeLog::kMaxCalls);
    const QList<StrokeLog::Call> kept = log.since(0);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(kept.first().handler, QStringLiteral("onDrawDown"));
    // The oldest strokes went whole, the latest are all there.
    EXPECT_EQ(kept.size() % 100, 0);
    EXPECT_EQ(kept.first().arguments.at(3).toNumber(), strokes - kept.size() / 100);
    EXPECT_EQ(kept.last().arguments.at(3).toNumber(), strokes - 1);
}

namespace {

using e2e::serverOn;

// A peer in room 1001 with whiteboard 0 open, which notes the object's change codes and the
// calls it receives, in the order they come.
struct BoardPeer
{
    BoardPeer(devserver::DevServer &server, const QString &account)
        : peer(server.webUrl())
    {
        EXPECT_TRUE(peer.signIn(QStringLiteral("1001"), account, account + QStringLiteral("-pass")));
        join(server);
        board = platform::net::SharedObject::getRemote(QStringLiteral("soWhiteBoard_0"), peer.chat().uri(), false, &peer);
        QObject::connect(board, &platform::net::SharedObject::sync, &peer, [this](const QList<Value> &changes) {
            for (const Value &change : changes)
                seen << change.get(QStringLiteral("code")).toString();
        });
        QObject::connect(board, &platform::net::SharedObject::messageReceived, &peer,
                         [this](const QString &handler, const QList<Value> &) { seen << handler; });
        open();
    }
    void join(devserver::DevServer &server)
    {
        peer.join(server.mediaAddress());
        EXPECT_TRUE(testsupport::waitUntil([&] { return peer.lastStatus() == QLatin1String("NetConnection.Connect.Success"); }));
    }
    void open()
    {
        seen.clear();
        EXPECT_TRUE(board->connect(&peer.chat()));
        EXPECT_TRUE(testsupport::waitUntil([&] { return board->isConnected() && seen.contains(QStringLiteral("clear")); }));
    }
    QString id() const { return peer.userRecord().get(QStringLiteral("id")).toString(); }
    void draw(double x)
    {
        board->send(QStringLiteral("onDrawDown"), drawDown(id(), x));
        board->send(QStringLiteral("onDrawMove"), drawMoveOrUp(id(), x + 1));
        board->send(QStringLiteral("onDrawUp"), drawMoveOrUp(id(), x + 2));
    }
    bool waitFor(const QStringList &expected)
    {
        return testsupport::waitUntil([&] { return seen.size() >= expected.size(); }) && seen == expected;
    }

    ScriptedPeer peer;
    platform::net::SharedObject *board = nullptr;
    QStringList seen;
};

const QStringList kStroke{"onDrawDown", "onDrawMove", "onDrawUp"};

} // namespace

TEST(WhiteBoardStrokesServer, ADrawingReachesLaterArrivalsAndOutlivesTheServerProcess)
{
    QTemporaryDir folder;
    auto server = serverOn(folder.path());
    BoardPeer teacher(*server, QStringLiteral("teacher"));
    Value page = Value::object();
    page.set(QStringLiteral("id"), QStringLiteral("7"));
    page.set(QStringLiteral("currentCount"), 1);
    teacher.board->setProperty(QStringLiteral("shareFileData_0"), page);
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.seen.contains(QStringLiteral("success")); }));
    teacher.draw(10);
    // A stroke that names someone else is not relayed, so not kept either.
    teacher.board->send(QStringLiteral("onDrawDown"), drawDown(QStringLiteral("999"), 1));
    teacher.seen.clear();
    ASSERT_TRUE(teacher.waitFor(kStroke));      // its own echo: the server has them all

    // A late arrival gets the page and then the stroke, in one go.
    BoardPeer alice(*server, QStringLiteral("alice"));
    EXPECT_EQ(alice.seen, QStringList({"clear", "change"}) + kStroke);

    // The server process goes and another starts on the same folder.
    server.reset();
    ASSERT_TRUE(testsupport::waitUntil([&] { return alice.peer.lastStatus() == QLatin1String("NetConnection.Connect.Closed"); }));
    server = serverOn(folder.path());
    // Alice comes back with the board she had: she lacks nothing, and is told only the page.
    alice.join(*server);
    alice.open();
    EXPECT_EQ(alice.seen, QStringList({"clear", "change"}));
    // A newcomer after the restart gets the page and the stroke.
    BoardPeer carol(*server, QStringLiteral("carol"));
    EXPECT_EQ(carol.seen, QStringList({"clear", "change"}) + kStroke);

    // The presenter comes back and draws again: Alice gets the new stroke live, and a
    // reconnection of hers after that gives her nothing twice.
    teacher.join(*server);
    teacher.open();
    alice.seen.clear();
    teacher.draw(40);
    ASSERT_TRUE(alice.waitFor(kStroke));
    alice.peer.chat().close();
    alice.join(*server);
    alice.open();
    EXPECT_EQ(alice.seen, QStringList({"clear", "change"}));

    // A clear starts the drawing again: a newcomer gets the page alone; Carol, who saw the
    // drawing and missed the clear, is told to clear.
    carol.peer.chat().close();
    teacher.board->send(QStringLiteral("onClear"), {Value(teacher.id())});
    ASSERT_TRUE(testsupport::waitUntil([&] { return alice.seen.endsWith(QStringLiteral("onClear")); }));
    carol.join(*server);
    carol.open();
    EXPECT_EQ(carol.seen, QStringList({"clear", "change", "onClear"}));
    BoardPeer bob(*server, QStringLiteral("bob"));
    EXPECT_EQ(bob.seen, QStringList({"clear", "change"}));

    // A new page does too.
    teacher.draw(70);
    ASSERT_TRUE(testsupport::waitUntil([&] { return bob.seen.endsWith(QStringLiteral("onDrawUp")); }));
    page.set(QStringLiteral("currentCount"), 2);
    teacher.board->setProperty(QStringLiteral("shareFileData_0"), page);
    ASSERT_TRUE(testsupport::waitUntil([&] { return bob.seen.endsWith(QStringLiteral("change")); }));
    bob.peer.chat().close();
    bob.join(*server);
    bob.open();
    EXPECT_EQ(bob.seen, QStringList({"clear", "change"}));
}
