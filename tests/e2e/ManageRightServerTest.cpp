// The management right as the development server follows it during the class: once the
// presenter takes it from an assistant or gives it to a participant, the room and the web
// application treat that user as every client's user list does (the floor, removal, room edits,
// chat meant for the managers, the web's room actions and the records of later arrivals).
#include "ClassroomFixture.h"
#include "ScriptedPeer.h"

#include <QSignalSpy>

using platform::Value;

namespace {

const QString kRightsRoom = QStringLiteral("1001");

struct RightChange
{
    const char *name;
    const char *account;
    const char *id;
    double limit;           // the "limitManageEvent" the presenter sends about the account
    bool manages;           // the account's right afterwards
};

void PrintTo(const RightChange &change, std::ostream *out)
{
    *out << change.name;
}

Value publicLine(const char *text)
{
    Value message = Value::object();
    message.set(QStringLiteral("content"), QString::fromLatin1(text));
    message.set(QStringLiteral("messageType"), QStringLiteral("public"));
    return message;
}

QStringList linesHeard(const ScriptedPeer &who)
{
    QStringList out;
    for (const Value &each : who.receivedOf(QStringLiteral("messageEvent")))
        out << each.get(QStringLiteral("message")).get(QStringLiteral("content")).stringOr();
    return out;
}

} // namespace

class ManageRightServerTest : public ClassroomFixture, public ::testing::WithParamInterface<RightChange>
{
};

TEST_P(ManageRightServerTest, TheRoomFollowsTheRightAsThePresenterChangesIt)
{
    const RightChange &change = GetParam();
    const QString account = QString::fromLatin1(change.account);
    const QString id = QString::fromLatin1(change.id);
    auto teacher = joinedPeer(kRightsRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kRightsRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto subject = joinedPeer(kRightsRoom, account, account + QStringLiteral("-pass"));
    QSignalSpy refused(server.rooms(), &devserver::RoomApplication::refused);
    const auto refusedNow = [&](int count) { return pump([&] { return refused.size() == count; }); };

    teacher->send(eventRecord("limitManageEvent", {{"operatorType", QStringLiteral("isServer")}, {"userID", id}, {"limit", change.limit}}));
    ASSERT_TRUE(pump([&] { return !subject->receivedOf(QStringLiteral("limitManageEvent")).isEmpty(); }));

    // A later arrival's list shows the right as the room now has it.
    auto admin = joinedPeer(kRightsRoom, QStringLiteral("admin"), QStringLiteral("admin-pass"));
    int listed = 0;
    for (const Value &user : admin->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("roomUserList")).items())
        if (user.get(QStringLiteral("id")).stringOr() == id) {
            ++listed;
            EXPECT_EQ(user.get(QStringLiteral("roomAdmin")).toNumber(), change.manages ? 1 : 0);
            EXPECT_EQ(user.get(QStringLiteral("limitManageFlag")).toNumber(), change.limit);
        }
    EXPECT_EQ(listed, 1);

    // Chat to the managers only: a participant's line reaches the subject only while he manages.
    teacher->send(eventRecord("editRoomEvent", {{"editType", QStringLiteral("onlyToAdminChatFlag")}, {"editData", QStringLiteral("1")}}));
    ASSERT_TRUE(pump([&] { return !alice->receivedOf(QStringLiteral("editRoomEvent")).isEmpty(); }));
    alice->send(eventRecord("messageEvent", {{"message", publicLine("to the managers")}}));
    ASSERT_TRUE(pump([&] { return linesHeard(*teacher).contains(QStringLiteral("to the managers")); }));
    teacher->send(eventRecord("messageEvent", {{"message", publicLine("from the presenter")}}));
    ASSERT_TRUE(pump([&] { return linesHeard(*subject).contains(QStringLiteral("from the presenter")); }));
    EXPECT_EQ(linesHeard(*subject).contains(QStringLiteral("to the managers")), change.manages);

    // A room edit of the subject's.
    subject->send(eventRecord("editRoomEvent", {{"editType", QStringLiteral("onlyToAdminChatFlag")}, {"editData", QStringLiteral("0")}}));
    if (change.manages)
        EXPECT_TRUE(pump([&] { return alice->receivedOf(QStringLiteral("editRoomEvent")).size() == 2; }));
    else
        EXPECT_TRUE(refusedNow(1));

    // The floor, given by the subject to Alice, whose hand is up.
    Value hand = Value::object();
    hand.set(QStringLiteral("id"), QStringLiteral("11"));
    alice->send(eventRecord("queueMicEvent", {{"user", hand}}));
    ASSERT_TRUE(pump([&] { return !subject->receivedOf(QStringLiteral("queueMicEvent")).isEmpty(); }));
    subject->send(eventRecord("onMicUpEvent", {{"user", hand}}));
    if (change.manages)
        EXPECT_TRUE(pump([&] { return !teacher->receivedOf(QStringLiteral("onMicUpEvent")).isEmpty(); }));
    else
        EXPECT_TRUE(refusedNow(2));

    // The web application's room actions.
    QUrlQuery dissolve;
    dissolve.addQueryItem(QStringLiteral("action"), QStringLiteral("dissolveRoom"));
    dissolve.addQueryItem(QStringLiteral("roomID"), kRightsRoom);
    dissolve.addQueryItem(QStringLiteral("account"), account);
    dissolve.addQueryItem(QStringLiteral("password"), subject->userRecord().get(QStringLiteral("password")).toString());
    EXPECT_EQ(subject->request(dissolve, true).contains("<result>Success</result>"), change.manages);

    // The removal of Alice.
    subject->send(eventRecord("kickEvent", {{"userID", QStringLiteral("11")}, {"msg", QStringLiteral("out")}}));
    if (change.manages) {
        EXPECT_TRUE(pump([&] { return !teacher->receivedOf(QStringLiteral("leaveNotifyEvent")).isEmpty(); }));
    } else {
        EXPECT_TRUE(refusedNow(3));
        // Alice is still in the room: her line reaches everybody.
        alice->send(eventRecord("messageEvent", {{"message", publicLine("still here")}}));
        EXPECT_TRUE(pump([&] { return linesHeard(*teacher).contains(QStringLiteral("still here")); }));
        EXPECT_TRUE(teacher->receivedOf(QStringLiteral("kickEvent")).isEmpty());
    }
    EXPECT_EQ(refused.size(), change.manages ? 0 : 3);
}

INSTANTIATE_TEST_SUITE_P(BothWays, ManageRightServerTest,
                         ::testing::Values(RightChange{"TakenFromAnAssistant", "bob", "12", 1, false},
                                           RightChange{"GivenToAParticipant", "carol", "13", 0, true}),
                         [](const ::testing::TestParamInfo<RightChange> &info) { return std::string(info.param.name); });

class RoleRightServerTest : public ClassroomFixture
{
};

// The presenter and an administrator hold the right by their role, as a classroom server gives
// it: every record of theirs says `roomAdmin` 1 (the login reply, the room data, the user list,
// the arrival, the chat line), though the accounts file gives the administrator none and a
// limit was sent about him.
TEST_F(RoleRightServerTest, EveryRecordOfThePresenterAndTheAdministratorGivesTheRight)
{
    auto teacher = joinedPeer(kRightsRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kRightsRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    teacher->send(eventRecord("limitManageEvent", {{"operatorType", QStringLiteral("isServer")}, {"userID", QStringLiteral("2")}, {"limit", 1.0}}));
    ASSERT_TRUE(pump([&] { return !alice->receivedOf(QStringLiteral("limitManageEvent")).isEmpty(); }));

    auto admin = joinedPeer(kRightsRoom, QStringLiteral("admin"), QStringLiteral("admin-pass"));
    EXPECT_EQ(admin->userRecord().get(QStringLiteral("roomAdmin")).stringOr(), QStringLiteral("1"));
    const Value data = admin->receivedOf(QStringLiteral("loadRoomDataEvent")).first();
    EXPECT_EQ(data.get(QStringLiteral("user")).get(QStringLiteral("roomAdmin")).toNumber(), 1);
    for (const Value &user : data.get(QStringLiteral("roomUserList")).items())
        if (user.get(QStringLiteral("userType")).stringOr() != QLatin1String("isUser")) {
            EXPECT_EQ(user.get(QStringLiteral("id")).stringOr(), QStringLiteral("1"));
            EXPECT_EQ(user.get(QStringLiteral("roomAdmin")).toNumber(), 1);
        }
    const auto arrivalOf = [&](const QString &id) {
        for (const Value &each : alice->receivedOf(QStringLiteral("onlineNotifyEvent")))
            if (each.get(QStringLiteral("user")).get(QStringLiteral("id")).stringOr() == id)
                return each.get(QStringLiteral("user"));
        return Value();
    };
    ASSERT_TRUE(pump([&] { return arrivalOf(QStringLiteral("2")).isObject(); }));
    EXPECT_EQ(arrivalOf(QStringLiteral("2")).get(QStringLiteral("roomAdmin")).toNumber(), 1);

    admin->send(eventRecord("messageEvent", {{"message", publicLine("from the administrator")}}));
    ASSERT_TRUE(pump([&] { return linesHeard(*alice).contains(QStringLiteral("from the administrator")); }));
    EXPECT_EQ(alice->receivedOf(QStringLiteral("messageEvent")).last().get(QStringLiteral("message")).get(QStringLiteral("sendRoomAdmin")).toNumber(), 1);
}
