// The stage's and the wall's cells through the development server: a participant put into a
// cell gets his cell from the server, a full layout or another mode refuses the request, and a
// late arrival's room data shows the cells as everybody sees them.
#include "ClassroomFixture.h"
#include "ScriptedPeer.h"

#include "platform/amf/ExternalizableClasses.h"

#include <QJsonArray>

using platform::Value;

namespace {

const QString kCellsRoom = QStringLiteral("1001");

Value cellUser(const char *id, double videoIndex = std::nan(""))
{
    Value user = Value::object();
    user.set(QStringLiteral("id"), QString::fromLatin1(id));
    user.set(QStringLiteral("pollingTime"), QStringLiteral("0"));
    if (!std::isnan(videoIndex))
        user.set(QStringLiteral("videoIndex"), videoIndex);
    return user;
}

// The ids and cells of a list of records, as "id@cell".
QStringList cellList(const Value &users)
{
    QStringList out;
    for (const Value &user : users.items())
        out << user.get(QStringLiteral("id")).stringOr() + QLatin1Char('@')
                   + QString::number(user.get(QStringLiteral("videoIndex")).toNumber());
    return out;
}

} // namespace

using VideoCellsServerTest = ClassroomFixture;

TEST_F(VideoCellsServerTest, CellsAreGivenByTheServerAndALateArrivalSeesThem)
{
    auto teacher = joinedPeer(kCellsRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kCellsRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    const auto relayedCount = [&](const char *type) { return alice->receivedOf(QString::fromLatin1(type)).size(); };

    // In teaching mode nobody goes onto the wall.
    teacher->send(eventRecord("holdUpVideoEvent", {{"user", cellUser("11")}}));
    teacher->send(eventRecord("changeModeEvent", {{"roomMode", 2.0}, {"layout", QStringLiteral("2")}}));
    ASSERT_TRUE(pump([&] { return relayedCount("changeModeEvent") == 1; }));
    EXPECT_EQ(relayedCount("holdUpVideoEvent"), 0);

    // The first free cell, the cell a record asks for when free, and no third in two cells.
    teacher->send(eventRecord("holdUpVideoEvent", {{"user", cellUser("11", 7)}}));
    teacher->send(eventRecord("holdUpVideoEvent", {{"user", cellUser("13")}}));
    teacher->send(eventRecord("holdUpVideoEvent", {{"user", cellUser("1")}}));
    teacher->send(eventRecord("holdUpVideoEvent", {{"user", cellUser("11")}}));       // again: his cell stays
    ASSERT_TRUE(pump([&] { return relayedCount("holdUpVideoEvent") == 3; }));
    QStringList relayed;
    for (const Value &up : alice->receivedOf(QStringLiteral("holdUpVideoEvent")))
        relayed << cellList(Value(QList<Value>{up.get(QStringLiteral("user"))}));
    EXPECT_EQ(relayed, (QStringList{"11@1", "13@2", "11@1"}));

    auto bob = joinedPeer(kCellsRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    const Value data = bob->receivedOf(QStringLiteral("loadRoomDataEvent")).first();
    EXPECT_EQ(cellList(data.get(QStringLiteral("roomVideoList"))), (QStringList{"11@1", "13@2"}));
    EXPECT_EQ(data.get(QStringLiteral("room")).get(QStringLiteral("videosLayout")).stringOr(), QStringLiteral("2"));

    // A release frees the cell; a new layout empties them all.
    teacher->send(eventRecord("holdDownVideoEvent", {{"userID", QStringLiteral("11")}}));
    teacher->send(eventRecord("holdUpVideoEvent", {{"user", cellUser("1")}}));
    ASSERT_TRUE(pump([&] { return relayedCount("holdUpVideoEvent") == 4; }));
    auto carol = joinedPeer(kCellsRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    EXPECT_EQ(cellList(carol->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("roomVideoList"))),
              (QStringList{"13@2", "1@1"}));
    teacher->send(eventRecord("changeModeEvent", {{"roomMode", 1.0}, {"layout", QStringLiteral("4")}}));
    teacher->send(eventRecord("hugUpVideoEvent", {{"user", cellUser("12")}}));
    ASSERT_TRUE(pump([&] { return relayedCount("hugUpVideoEvent") == 1; }));
    carol.reset();
    auto late = joinedPeer(kCellsRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    EXPECT_EQ(cellList(late->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("roomVideoList"))),
              QStringList{"12@1"});
    // The server's own account of the room (the test control's "state") lists them alike.
    QStringList kept;
    for (const QJsonValue &cell : server.rooms()->testState(kCellsRoom).value(QStringLiteral("cells")).toArray())
        kept << cell.toObject().value(QStringLiteral("id")).toString() + QLatin1Char('@')
                    + QString::number(cell.toObject().value(QStringLiteral("videoIndex")).toDouble());
    EXPECT_EQ(kept, QStringList{"12@1"});
}

// The presenter's client picks who is polled; the server gives them cells beside those held by
// hand, as it does for a hold, and the polled ones leave when polling ends.
TEST_F(VideoCellsServerTest, PolledUsersGetCellsBesideTheHeldOnesAndLeaveAtTheEnd)
{
    auto teacher = joinedPeer(kCellsRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kCellsRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    const auto steps = [&] { return alice->receivedOf(QStringLiteral("pollingEvent")); };
    const auto polled = [](const char *id) {
        Value user = cellUser(id);
        user.set(QStringLiteral("pollingTime"), QStringLiteral("1700000000000"));
        return user;
    };

    // In teaching mode a step changes no cell: it goes out as sent.
    teacher->send(eventRecord("pollingEvent", {{"users", Value(QList<Value>{polled("11")})}}));
    ASSERT_TRUE(pump([&] { return steps().size() == 1; }));
    EXPECT_EQ(cellList(steps().at(0).get(QStringLiteral("users"))), QStringList{"11@nan"});

    teacher->send(eventRecord("changeModeEvent", {{"roomMode", 2.0}, {"layout", QStringLiteral("2")}}));
    teacher->send(eventRecord("holdUpVideoEvent", {{"user", cellUser("13")}}));
    // Two picked for the one free cell: the second waits; the next step takes the first out.
    // (The client sends its choice as a list collection.)
    teacher->send(eventRecord("pollingEvent", {{"users", platform::amf::makeArrayCollection({polled("11"), polled("1")})}}));
    teacher->send(eventRecord("pollingEvent", {{"users", Value(QList<Value>{polled("1")})}}));
    ASSERT_TRUE(pump([&] { return steps().size() == 3; }));
    EXPECT_EQ(cellList(steps().at(1).get(QStringLiteral("users"))), (QStringList{"13@1", "11@2"}));
    EXPECT_EQ(cellList(steps().at(2).get(QStringLiteral("users"))), (QStringList{"13@1", "1@2"}));

    teacher->send(eventRecord("endPollingEvent", {}));
    ASSERT_TRUE(pump([&] { return alice->receivedOf(QStringLiteral("endPollingEvent")).size() == 1; }));
    auto bob = joinedPeer(kCellsRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    EXPECT_EQ(cellList(bob->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("roomVideoList"))),
              QStringList{"13@1"});
}

// The presenter's client keeps its candidates' records from when it listed them: a polling
// step gives each chosen user her cell with her camera as the room has it now, and none to one
// who is not in the room (left since, or never came).
TEST_F(VideoCellsServerTest, APollingStepGivesCellsWithTheRoomsRecordsToMembersOnly)
{
    auto teacher = joinedPeer(kCellsRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kCellsRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    Value paused = Value::object();
    paused.set(QStringLiteral("publishVideoFlag"), 1.0);
    alice->send(eventRecord("publishVideoEvent", {{"user", paused}}));
    ASSERT_TRUE(pump([&] { return !teacher->receivedOf(QStringLiteral("publishVideoEvent")).isEmpty(); }));

    teacher->send(eventRecord("changeModeEvent", {{"roomMode", 2.0}, {"layout", QStringLiteral("2")}}));
    Value stale = cellUser("11");
    stale.set(QStringLiteral("pollingTime"), QStringLiteral("1700000000000"));
    stale.set(QStringLiteral("publishVideoFlag"), 0.0);
    Value gone = cellUser("13");
    gone.set(QStringLiteral("pollingTime"), QStringLiteral("1700000000000"));
    teacher->send(eventRecord("pollingEvent", {{"users", platform::amf::makeArrayCollection({gone, stale})}}));
    ASSERT_TRUE(pump([&] { return !alice->receivedOf(QStringLiteral("pollingEvent")).isEmpty(); }));
    const Value users = alice->receivedOf(QStringLiteral("pollingEvent")).first().get(QStringLiteral("users"));
    ASSERT_EQ(cellList(users), QStringList{"11@1"});
    EXPECT_EQ(users.items().first().get(QStringLiteral("publishVideoFlag")).toNumber(), 1);
    EXPECT_EQ(users.items().first().get(QStringLiteral("pollingTime")).stringOr(), QStringLiteral("1700000000000"));
}

// A participant who leaves the room leaves her cell on the stage and on the wall: the room hears
// it as her own taking down (before her leave, with nothing a client would have to vouch for),
// later arrivals and her own return find the cell free, and she can be put into one again.
TEST_F(VideoCellsServerTest, AParticipantWhoLeavesTheRoomLeavesHerCell)
{
    struct Side
    {
        const char *name;
        double mode;
        const char *up;
        const char *down;
    };
    for (const Side &side : {Side{"stage", 1, "hugUpVideoEvent", "hugDownVideoEvent"},
                             Side{"wall", 2, "holdUpVideoEvent", "holdDownVideoEvent"}}) {
        SCOPED_TRACE(side.name);
        auto teacher = joinedPeer(kCellsRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
        auto alice = joinedPeer(kCellsRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
        auto carol = joinedPeer(kCellsRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
        const QString up = QString::fromLatin1(side.up);
        const QString down = QString::fromLatin1(side.down);
        const auto leaves = [&] { return teacher->receivedOf(QStringLiteral("leaveNotifyEvent")); };
        teacher->send(eventRecord("changeModeEvent", {{"roomMode", side.mode}, {"layout", QStringLiteral("4")}}));
        teacher->send(eventRecord(side.up, {{"user", cellUser("11")}}));
        teacher->send(eventRecord(side.up, {{"user", cellUser("13")}}));
        ASSERT_TRUE(pump([&] { return carol->receivedOf(up).size() == 2; }));

        // Carol leaves from a cell, Bob from none.
        carol.reset();
        ASSERT_TRUE(pump([&] { return leaves().size() == 1; }));
        ASSERT_EQ(teacher->receivedOf(down).size(), 1);
        const Value notice = teacher->receivedOf(down).first();
        EXPECT_EQ(notice.get(QStringLiteral("userID")).stringOr(), QStringLiteral("13"));
        EXPECT_EQ(notice.get(QStringLiteral("userName")).stringOr(), QStringLiteral("Carol"));
        EXPECT_EQ(notice.get(QStringLiteral("operatorType")).stringOr(), QStringLiteral("isUser"));
        EXPECT_LT(teacher->received().indexOf(notice), teacher->received().indexOf(leaves().first()));
        joinedPeer(kCellsRoom, QStringLiteral("bob"), QStringLiteral("bob-pass")).reset();
        ASSERT_TRUE(pump([&] { return leaves().size() == 2; }));
        EXPECT_EQ(teacher->receivedOf(down).size(), 1);

        // Back in the room she has no cell until she is given one again.
        auto back = joinedPeer(kCellsRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
        EXPECT_EQ(cellList(back->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("roomVideoList"))),
                  QStringList{"11@1"});
        teacher->send(eventRecord(side.up, {{"user", cellUser("13")}}));
        ASSERT_TRUE(pump([&] { return back->receivedOf(up).size() == 1; }));
        EXPECT_EQ(cellList(Value(QList<Value>{back->receivedOf(up).first().get(QStringLiteral("user"))})), QStringList{"13@2"});
        alice.reset();
        back.reset();
        teacher.reset();
        ASSERT_TRUE(pump([&] { return server.rooms()->members(kCellsRoom).isEmpty(); }));
    }
}
