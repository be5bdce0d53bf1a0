// Roll calls through the development server: who may call, the sender fields it vouches for,
// who hears of a sign-in, the totals at the end, the room record and the sheet.
#include "ClassroomFixture.h"
#include "ScriptedPeer.h"

#include <QSignalSpy>

using platform::Value;

namespace {

const QString kRollcallRoom = QStringLiteral("1001");

// Gives the named field as text, so that ids, names and file names can be compared with plain
// strings.
QString fieldOf(const Value &record, const char *name)
{
    return record.get(QString::fromLatin1(name)).stringOr();
}

} // namespace

using RollcallServerTest = ClassroomFixture;

// One roll call runs through its whole life here, and each step needs the state left by the one
// before: a refused start, the real start, a late arrival, a sign-in sent twice, the end with its
// totals, the saved sheet and its download, and a join after it is all over.
TEST_F(RollcallServerTest, ARollCallIsCountedStampedAndSavedForItsCallerOnly)
{
    // The checks below know these accounts by id: the teacher is 1 and alice is 11.
    auto teacher = joinedPeer(kRollcallRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kRollcallRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto carol = joinedPeer(kRollcallRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));

    // The spy must exist before the send, or the refusal could be missed. Alice claims the
    // teacher's id 1 and is still refused, so the right to call does not come from the record's
    // own sendUserID.
    QSignalSpy refused(server.rooms(), &devserver::RoomApplication::refused);
    alice->send(eventRecord("sendRollcallEvent", {{"sendUserID", "1"}, {"countdown", 30}}));
    ASSERT_TRUE(pump([&] { return refused.size() == 1; }));

    // The teacher sends alice's id 11 and a made-up name; carol must receive 1 and Teacher
    // instead, both filled in by the server.
    teacher->send(eventRecord("sendRollcallEvent", {{"sendUserID", "11"}, {"sendUserName", "Mallory"}, {"countdown", 30}}));
    ASSERT_TRUE(pump([&] { return !carol->receivedOf(QStringLiteral("sendRollcallEvent")).isEmpty(); }));
    const Value start = carol->receivedOf(QStringLiteral("sendRollcallEvent")).first();
    EXPECT_EQ(fieldOf(start, "sendUserID"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(start, "sendUserName"), QStringLiteral("Teacher"));
    EXPECT_EQ(fieldOf(start, "sendSignTime").size(), 8);
    // A late arrival finds the running roll call in the room's data.
    auto bob = joinedPeer(kRollcallRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    // first() needs a non-empty list, so this relies on joinedPeer returning only after the room
    // data has arrived.
    const Value room = bob->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("room"));
    EXPECT_EQ(fieldOf(room, "rollcallID"), QStringLiteral("1"));

    // A user record with a foreign id and a password: the relayed sign-in must carry alice's own
    // id 11 and no password field.
    Value forged = Value::object();
    forged.set(QStringLiteral("id"), QStringLiteral("13"));
    forged.set(QStringLiteral("password"), QStringLiteral("alice-pass"));
    alice->send(eventRecord("rollcallEvent", {{"sendUserID", "12"}, {"userID", "13"}, {"userName", "Carol"}, {"user", forged}}));
    alice->send(eventRecord("rollcallEvent", {{"sendUserID", "1"}, {"userID", "11"}}));     // twice: counted once
    // The wait ends at the first sign-in to arrive, so the repeat is judged by the
    // rollcallSignTotal of 1 further down.
    ASSERT_TRUE(pump([&] { return teacher->receivedOf(QStringLiteral("rollcallEvent")).size() == 1; }));
    const Value sign = teacher->receivedOf(QStringLiteral("rollcallEvent")).first();
    EXPECT_EQ(fieldOf(sign, "userID"), QStringLiteral("11"));
    EXPECT_EQ(fieldOf(sign, "userAccount"), QStringLiteral("alice"));
    EXPECT_EQ(fieldOf(sign, "userName"), QStringLiteral("Alice"));
    EXPECT_EQ(fieldOf(sign, "sendUserID"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(sign.get(QStringLiteral("user")), "id"), QStringLiteral("11"));
    EXPECT_FALSE(sign.get(QStringLiteral("user")).has(QStringLiteral("password")));

    teacher->send(eventRecord("endRollcallEvent", {{"sendUserID", "11"}}));
    ASSERT_TRUE(pump([&] { return !carol->receivedOf(QStringLiteral("endRollcallEvent")).isEmpty(); }));
    const Value end = carol->receivedOf(QStringLiteral("endRollcallEvent")).first();
    EXPECT_EQ(fieldOf(end, "sendUserID"), QStringLiteral("1"));
    // Four are in the room and the caller is left out, which gives three. Bob counts although he
    // joined after the start.
    EXPECT_EQ(end.get(QStringLiteral("rollcallTotal")).toNumber(), 3);      // alice, bob and carol
    EXPECT_EQ(end.get(QStringLiteral("rollcallSignTotal")).toNumber(), 1);
    // Carol already has the end of the roll call, so a sign-in relayed to her before it would have
    // arrived too.
    EXPECT_TRUE(carol->receivedOf(QStringLiteral("rollcallEvent")).isEmpty());
    EXPECT_TRUE(bob->receivedOf(QStringLiteral("rollcallEvent")).isEmpty());

    // Bob manages the room but did not call this roll call: no sheet for him.
    bob->send(eventRecord("saveRollcallEvent", {{"result", "x"}}));
    // The tab inside the name title would split it into two columns; the sheet must show it as a
    // space.
    teacher->send(eventRecord("saveRollcallEvent", {{"result", "3 called, 2 absent"}, {"signTimeTitle", "Time"},
                                              {"accountTitle", "Account"}, {"nameTitle", "Na\tme"}}));
    ASSERT_TRUE(pump([&] { return !teacher->receivedOf(QStringLiteral("saveRollcallEvent")).isEmpty(); }));
    const QString file = fieldOf(teacher->receivedOf(QStringLiteral("saveRollcallEvent")).first(), "fileName");
    EXPECT_TRUE(file.startsWith(QStringLiteral("rollcall")) && file.endsWith(QStringLiteral("00.xls"))) << qPrintable(file);
    EXPECT_TRUE(bob->receivedOf(QStringLiteral("saveRollcallEvent")).isEmpty());
    EXPECT_TRUE(carol->receivedOf(QStringLiteral("saveRollcallEvent")).isEmpty());

    // The sheet goes to the caller's session only: not to another manager's, nor to a download
    // without a session.
    QNetworkAccessManager http;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("fileTitle"), QStringLiteral("x"));
    query.addQueryItem(QStringLiteral("fileName"), file);
    const QString excel = QStringLiteral("servlet/Excel");
    // An empty body is how a refused download shows here.
    EXPECT_TRUE(httpExchange(http, server.webUrl() + excel, query, false).isEmpty());
    EXPECT_TRUE(bob->fetch(excel, query).isEmpty());
    // The same query brings the sheet to the caller, so the empty answers above come from who
    // asked and not from what was asked.
    const QString sheet = QString::fromUtf8(teacher->fetch(excel, query));
    EXPECT_TRUE(sheet.contains(QStringLiteral("3 called, 2 absent\nTime\tAccount\tNa me\n"))) << qPrintable(sheet);
    // The match starts at the tab after the sign-in time, whose value is not checked. The name is
    // Alice, not the Carol she sent.
    EXPECT_TRUE(sheet.contains(QStringLiteral("\talice\tAlice\n")));
    // Even the caller's own session gets nothing for a name that climbs out of the folder.
    query.clear();
    query.addQueryItem(QStringLiteral("fileName"), QStringLiteral("../devserver.json"));
    EXPECT_TRUE(teacher->fetch(excel, query).isEmpty());

    // Bob found the id 1 while the roll call ran; whoever joins after its end must find none.
    auto late = joinedPeer(kRollcallRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    EXPECT_EQ(fieldOf(late->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("room")), "rollcallID"),
              QString());
}
