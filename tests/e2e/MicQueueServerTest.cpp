// The microphone queue through the development server: the room numbers the raised hands and
// tells everybody, the requester included; only managers give or take the floor, except the
// first in the queue in automatic mode; a late arrival finds the queue and the speaker; leaving
// or a new mode ends a speech.
#include "ClassroomFixture.h"
#include "ScriptedPeer.h"

#include <QSignalSpy>

using platform::Value;

namespace {

const QString kMicRoom = QStringLiteral("1001");

Value userWithId(const char *id)
{
    Value user = Value::object();
    user.set(QStringLiteral("id"), QString::fromLatin1(id));
    user.set(QStringLiteral("onMic"), 0);       // as the requester's client sends it, before its own hand shows
    return user;
}

// "id onMic micNO" of a user record.
QString micOf(const Value &user)
{
    return QStringLiteral("%1 %2 %3")
        .arg(user.get(QStringLiteral("id")).stringOr(), QString::number(user.get(QStringLiteral("onMic")).toNumber(), 'f', 0),
             QString::number(user.get(QStringLiteral("micNO")).toNumber(), 'f', 0));
}

// The microphone fields of the room data's user list, by id.
QStringList listedMic(const Value &data)
{
    QStringList out;
    for (const Value &user : data.get(QStringLiteral("roomUserList")).items())
        if (user.get(QStringLiteral("userType")).stringOr() == QLatin1String("isUser"))
            out << micOf(user);
    out.sort();
    return out;
}

} // namespace

class MicQueueServerTest : public ClassroomFixture
{
protected:
    void SetUp() override
    {
        ClassroomFixture::SetUp();
        teacher = joinedPeer(kMicRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
        alice = joinedPeer(kMicRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
        carol = joinedPeer(kMicRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    }

    // Waits until `who` has received `count` notifications of `type`; the last of them.
    Value nth(ScriptedPeer &who, const char *type, int count)
    {
        const QString name = QString::fromLatin1(type);
        EXPECT_TRUE(pump([&] { return who.receivedOf(name).size() >= count; })) << type << " #" << count;
        const QList<Value> got = who.receivedOf(name);
        return got.size() >= count ? got.at(count - 1) : Value();
    }

    std::unique_ptr<ScriptedPeer> teacher;
    std::unique_ptr<ScriptedPeer> alice;
    std::unique_ptr<ScriptedPeer> carol;
};

TEST_F(MicQueueServerTest, HandsAreNumberedAndTheFloorIsOnlyAManagersToGiveAndTakeBack)
{
    QSignalSpy refused(server.rooms(), &devserver::RoomApplication::refused);
    alice->send(eventRecord("queueMicEvent", {{"user", userWithId("11")}}));
    carol->send(eventRecord("queueMicEvent", {{"user", userWithId("13")}}));
    // Everybody hears each raised hand with its place, the requester too.
    for (ScriptedPeer *who : {teacher.get(), alice.get(), carol.get()}) {
        EXPECT_EQ(micOf(nth(*who, "queueMicEvent", 1).get(QStringLiteral("user"))), QStringLiteral("11 1 1"));
        EXPECT_EQ(micOf(nth(*who, "queueMicEvent", 2).get(QStringLiteral("user"))), QStringLiteral("13 1 2"));
    }

    // A participant neither raises another's hand, nor gives herself the floor outside automatic
    // mode, nor lowers another's hand; the presenter raises none.
    alice->send(eventRecord("queueMicEvent", {{"user", userWithId("13")}}));
    alice->send(eventRecord("onMicUpEvent", {{"user", userWithId("11")}}));
    carol->send(eventRecord("onMicDownEvent", {{"userID", QStringLiteral("11")}}));
    teacher->send(eventRecord("queueMicEvent", {{"user", userWithId("1")}}));
    ASSERT_TRUE(pump([&] { return refused.size() == 4; }));
    // The presenter alone hears his refused hand as the room keeps it: down.
    EXPECT_EQ(micOf(nth(*teacher, "queueMicEvent", 3).get(QStringLiteral("user"))), QStringLiteral("1 0 999999999"));

    // The presenter gives Alice the floor; a late arrival finds her speaking and Carol waiting.
    teacher->send(eventRecord("onMicUpEvent", {{"user", userWithId("11")}}));
    for (ScriptedPeer *who : {teacher.get(), alice.get(), carol.get()})
        EXPECT_EQ(micOf(nth(*who, "onMicUpEvent", 1).get(QStringLiteral("onMicUser"))), QStringLiteral("11 2 999999999"));
    auto bob = joinedPeer(kMicRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    const Value data = bob->receivedOf(QStringLiteral("loadRoomDataEvent")).first();
    EXPECT_EQ(data.get(QStringLiteral("onMicUser")).get(QStringLiteral("id")).stringOr(), QStringLiteral("11"));
    EXPECT_EQ(listedMic(data), (QStringList{"11 2 999999999", "12 0 999999999", "13 1 2"}));

    // The presenter takes it back; Carol lowers her own hand; nobody else hears the stray
    // lowering of a hand that is not raised.
    teacher->send(eventRecord("onMicDownEvent", {{"userID", QStringLiteral("11")}}));
    carol->send(eventRecord("onMicDownEvent", {{"userID", QStringLiteral("13")}}));
    EXPECT_EQ(nth(*bob, "onMicDownEvent", 1).get(QStringLiteral("userID")).stringOr(), QStringLiteral("11"));
    EXPECT_EQ(nth(*alice, "onMicDownEvent", 2).get(QStringLiteral("userID")).stringOr(), QStringLiteral("13"));
    alice->send(eventRecord("onMicDownEvent", {{"userID", QStringLiteral("11")}}));
    EXPECT_EQ(nth(*alice, "onMicDownEvent", 3).get(QStringLiteral("userID")).stringOr(), QStringLiteral("11"));
    // Bob hears of the next arrival after anything the room relayed before it.
    const int arrivals = bob->receivedOf(QStringLiteral("onlineNotifyEvent")).size();
    auto late = joinedPeer(kMicRoom, QStringLiteral("admin"), QStringLiteral("admin-pass"));
    nth(*bob, "onlineNotifyEvent", arrivals + 1);
    EXPECT_EQ(bob->receivedOf(QStringLiteral("onMicDownEvent")).size(), 2);
    const Value after = late->receivedOf(QStringLiteral("loadRoomDataEvent")).first();
    EXPECT_FALSE(after.has(QStringLiteral("onMicUser")));
    EXPECT_EQ(listedMic(after), (QStringList{"11 0 999999999", "12 0 999999999", "13 0 999999999"}));
    EXPECT_EQ(refused.size(), 4);
}

TEST_F(MicQueueServerTest, InAutomaticModeTheFirstInTheQueueTakesTheFloorWhenItIsFree)
{
    QSignalSpy refused(server.rooms(), &devserver::RoomApplication::refused);
    alice->send(eventRecord("autoMicEvent", {{"autoMic", 1}}));       // a participant's switch
    ASSERT_TRUE(pump([&] { return refused.size() == 1; }));
    teacher->send(eventRecord("autoMicEvent", {{"autoMic", 1}}));
    nth(*carol, "autoMicEvent", 1);

    alice->send(eventRecord("queueMicEvent", {{"user", userWithId("11")}}));
    carol->send(eventRecord("queueMicEvent", {{"user", userWithId("13")}}));
    nth(*carol, "queueMicEvent", 2);
    // Both clients ask; the room gives the floor to the first in the queue only.
    carol->send(eventRecord("onMicUpEvent", {{"user", userWithId("13")}}));
    alice->send(eventRecord("onMicUpEvent", {{"user", userWithId("11")}}));
    EXPECT_EQ(nth(*carol, "onMicUpEvent", 1).get(QStringLiteral("onMicUser")).get(QStringLiteral("id")).stringOr(),
              QStringLiteral("11"));
    carol->send(eventRecord("onMicUpEvent", {{"user", userWithId("13")}}));     // Alice speaks
    ASSERT_TRUE(pump([&] { return refused.size() == 3; }));

    // Alice leaves: the room hears her speech end, and Carol, first now, takes the floor.
    alice.reset();
    EXPECT_EQ(nth(*carol, "onMicDownEvent", 1).get(QStringLiteral("userID")).stringOr(), QStringLiteral("11"));
    nth(*carol, "leaveNotifyEvent", 1);
    carol->send(eventRecord("onMicUpEvent", {{"user", userWithId("13")}}));
    EXPECT_EQ(nth(*teacher, "onMicUpEvent", 2).get(QStringLiteral("onMicUser")).get(QStringLiteral("id")).stringOr(),
              QStringLiteral("13"));

    // A new mode ends the speech and empties the queue; no hand goes up outside teaching mode.
    teacher->send(eventRecord("changeModeEvent", {{"roomMode", 1.0}, {"layout", QStringLiteral("4")}}));
    nth(*carol, "changeModeEvent", 1);
    carol->send(eventRecord("queueMicEvent", {{"user", userWithId("13")}}));
    EXPECT_EQ(micOf(nth(*carol, "queueMicEvent", 3).get(QStringLiteral("user"))), QStringLiteral("13 0 999999999"));
    auto bob = joinedPeer(kMicRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    const Value data = bob->receivedOf(QStringLiteral("loadRoomDataEvent")).first();
    EXPECT_FALSE(data.has(QStringLiteral("onMicUser")));
    EXPECT_EQ(listedMic(data), (QStringList{"12 0 999999999", "13 0 999999999"}));
    EXPECT_EQ(teacher->receivedOf(QStringLiteral("queueMicEvent")).size(), 2);
}
