// The cells of the wall through a restart of the server: an occupant who comes back within the
// grace time keeps hers; the cell of one who does not is freed when it runs out, and the room
// hears it as her own taking down, as it does when somebody leaves from a cell.
#include "EventRecord.h"
#include "ScriptedPeer.h"
#include "StateFolderServer.h"

#include "DevServer.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using platform::Value;

namespace {

const QString kRestoredRoom = QStringLiteral("1001");
// Longer than the joins of those who come back take here, short for a test.
constexpr int kGraceMs = 3000;

QStringList cellsOf(const Value &roomData)
{
    QStringList out;
    for (const Value &user : roomData.get(QStringLiteral("roomVideoList")).items())
        out << user.get(QStringLiteral("id")).stringOr() + QLatin1Char('@')
                   + QString::number(user.get(QStringLiteral("videoIndex")).toNumber());
    return out;
}

class RestoredCellsServerTest : public ::testing::Test
{
protected:
    std::unique_ptr<ScriptedPeer> signedIn(const char *account)
    {
        auto peer = std::make_unique<ScriptedPeer>(server->webUrl());
        EXPECT_TRUE(peer->signIn(kRestoredRoom, QString::fromLatin1(account), QString::fromLatin1(account) + QStringLiteral("-pass")));
        return peer;
    }
    // The peer's room data of its next join.
    Value join(ScriptedPeer &peer)
    {
        const qsizetype before = peer.receivedOf(QStringLiteral("loadRoomDataEvent")).size();
        peer.join(server->mediaAddress());
        testsupport::waitUntil([&] { return peer.receivedOf(QStringLiteral("loadRoomDataEvent")).size() > before; }, 10000);
        const QList<Value> data = peer.receivedOf(QStringLiteral("loadRoomDataEvent"));
        return data.size() > before ? data.last() : Value();
    }

    QTemporaryDir folder;
    std::unique_ptr<devserver::DevServer> server;
};

} // namespace

TEST_F(RestoredCellsServerTest, AKeptCellIsFreedWhenItsOccupantIsNotBackWithinTheGraceTime)
{
    server = e2e::serverOn(folder.path());
    auto teacher = signedIn("teacher");
    auto alice = signedIn("alice");
    auto carol = signedIn("carol");
    for (ScriptedPeer *each : {teacher.get(), alice.get(), carol.get()})
        ASSERT_TRUE(join(*each).isObject());
    teacher->send(e2e::eventRecord("changeModeEvent", {{"roomMode", 2.0}, {"layout", QStringLiteral("4")}}));
    for (const char *id : {"11", "13"}) {
        Value user = Value::object();
        user.set(QStringLiteral("id"), QString::fromLatin1(id));
        user.set(QStringLiteral("pollingTime"), QStringLiteral("0"));
        teacher->send(e2e::eventRecord("holdUpVideoEvent", {{"user", user}}));
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return carol->receivedOf(QStringLiteral("holdUpVideoEvent")).size() == 2; }));
    server->flushState();

    // The server dies with everybody in the room; the teacher and Alice come back, Carol not.
    server.reset();
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher->lastStatus() == QLatin1String("NetConnection.Connect.Closed"); }));
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    server = e2e::serverOn(folder.path(), kGraceMs);
    const qsizetype downsBefore = teacher->receivedOf(QStringLiteral("holdDownVideoEvent")).size();
    EXPECT_EQ(cellsOf(join(*teacher)), (QStringList{"11@1", "13@2"}));
    ASSERT_TRUE(join(*alice).isObject());

    const auto downs = [&] { return teacher->receivedOf(QStringLiteral("holdDownVideoEvent")).mid(downsBefore); };
    ASSERT_TRUE(testsupport::waitUntil([&] { return !downs().isEmpty(); }, kGraceMs + 10000));
    EXPECT_GE(sinceRestart.elapsed(), kGraceMs);
    ASSERT_EQ(downs().size(), 1) << "Alice, who came back, keeps her cell";
    const Value notice = downs().first();
    EXPECT_EQ(notice.get(QStringLiteral("userID")).stringOr(), QStringLiteral("13"));
    EXPECT_EQ(notice.get(QStringLiteral("userName")).stringOr(), QStringLiteral("Carol"));
    EXPECT_EQ(notice.get(QStringLiteral("operatorType")).stringOr(), QStringLiteral("isUser"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return alice->receivedOf(QStringLiteral("holdDownVideoEvent")).size() == 1; }));

    // A later arrival, Carol herself, finds the cell free.
    EXPECT_EQ(cellsOf(join(*carol)), QStringList{"11@1"});
}
