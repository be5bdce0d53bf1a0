// Chat rules the development server keeps: while the room lets participants chat with its
// managers only, a participant's line, public or private, reaches the managers and the sender
// alone, and a later arrival does not find it in the room's history.
#include "ClassroomFixture.h"
#include "ScriptedPeer.h"

#include <QJsonArray>

using platform::Value;

namespace {

const QString kChatRoom = QStringLiteral("1001");

Value line(const char *text, const char *privateTo = nullptr)
{
    Value message = Value::object();
    message.set(QStringLiteral("content"), QString::fromLatin1(text));
    message.set(QStringLiteral("messageType"), QString::fromLatin1(privateTo ? "private" : "public"));
    if (privateTo)
        message.set(QStringLiteral("acceptUserID"), QString::fromLatin1(privateTo));
    return message;
}

QStringList contents(const QList<Value> &lines)
{
    QStringList out;
    for (const Value &each : lines)
        out << (each.has(QStringLiteral("message")) ? each.get(QStringLiteral("message")) : each)
                   .get(QStringLiteral("content")).stringOr();
    return out;
}

} // namespace

using ChatRulesServerTest = ClassroomFixture;

TEST_F(ChatRulesServerTest, WithChatToManagersOnAParticipantsLinesReachTheManagersAndTheSenderAlone)
{
    auto teacher = joinedPeer(kChatRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto bob = joinedPeer(kChatRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));      // an assistant
    auto alice = joinedPeer(kChatRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto carol = joinedPeer(kChatRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    const auto heard = [](ScriptedPeer &who) { return contents(who.receivedOf(QStringLiteral("messageEvent"))); };
    // The presenter's line reaches everybody: once Carol has it, every earlier line has been dealt with.
    const auto settle = [&](const char *text) {
        teacher->send(eventRecord("messageEvent", {{"message", line(text)}}));
        return pump([&] { return heard(*carol).contains(QString::fromLatin1(text)); });
    };

    teacher->send(eventRecord("editRoomEvent", {{"editType", QStringLiteral("onlyToAdminChatFlag")}, {"editData", QStringLiteral("1")}}));
    ASSERT_TRUE(pump([&] { return !carol->receivedOf(QStringLiteral("editRoomEvent")).isEmpty(); }));
    alice->send(eventRecord("messageEvent", {{"message", line("to the room")}}));
    alice->send(eventRecord("messageEvent", {{"message", line("to carol", "13")}}));
    alice->send(eventRecord("messageEvent", {{"message", line("to bob", "12")}}));
    ASSERT_TRUE(pump([&] { return heard(*bob).size() == 2; }));
    ASSERT_TRUE(settle("from the presenter"));
    EXPECT_EQ(heard(*alice), (QStringList{"to the room", "to carol", "to bob", "from the presenter"}));
    EXPECT_EQ(heard(*teacher), (QStringList{"to the room", "from the presenter"}));
    EXPECT_EQ(heard(*bob), (QStringList{"to the room", "to bob", "from the presenter"}));
    EXPECT_EQ(heard(*carol), QStringList{"from the presenter"});
    auto late = joinedPeer(kChatRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    EXPECT_EQ(contents(late->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("roomMessageList")).items()),
              QStringList{"from the presenter"});

    // Switched off, a participant's line reaches everybody again (Carol's later login: it
    // took the place of her first).
    teacher->send(eventRecord("editRoomEvent", {{"editType", QStringLiteral("onlyToAdminChatFlag")}, {"editData", QStringLiteral("0")}}));
    ASSERT_TRUE(pump([&] { return alice->receivedOf(QStringLiteral("editRoomEvent")).size() == 2; }));
    alice->send(eventRecord("messageEvent", {{"message", line("open again")}}));
    EXPECT_TRUE(pump([&] { return heard(*late).contains(QStringLiteral("open again")); }));
}

// The chat ban of one participant, given by the server (nobody's client sends one): the room
// hears it naming her, lists her banned for later arrivals and keeps it through her return; the
// room-wide ban marks everybody and its lift frees everybody, her too.
TEST_F(ChatRulesServerTest, AParticipantsChatBanHoldsThroughHerReturnUntilLiftedAndTheRoomWideLiftFreesAll)
{
    auto teacher = joinedPeer(kChatRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kChatRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    const auto chatBanOf = [&](const char *account) {
        for (const QJsonValue &member : server.rooms()->testState(kChatRoom).value(QStringLiteral("members")).toArray())
            if (member.toObject().value(QStringLiteral("account")).toString() == QLatin1String(account))
                return member.toObject().value(QStringLiteral("limitMessageFlag")).toDouble();
        return -1.0;
    };

    EXPECT_EQ(server.limitChat(kChatRoom, QStringLiteral("alice"), true), 1);
    ASSERT_TRUE(pump([&] { return !teacher->receivedOf(QStringLiteral("limitMessageEvent")).isEmpty(); }));
    const Value ban = teacher->receivedOf(QStringLiteral("limitMessageEvent")).first();
    EXPECT_EQ(ban.get(QStringLiteral("userID")).stringOr(), QStringLiteral("11"));
    EXPECT_EQ(ban.get(QStringLiteral("limit")).toNumber(), 1);
    EXPECT_EQ(ban.get(QStringLiteral("operatorType")).stringOr(), QStringLiteral("isAdmin"));
    EXPECT_FALSE(ban.has(QStringLiteral("operatorID")));
    EXPECT_EQ(chatBanOf("alice"), 1);
    EXPECT_EQ(chatBanOf("teacher"), 0);

    alice.reset();
    auto back = joinedPeer(kChatRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    ASSERT_TRUE(pump([&] { return chatBanOf("alice") == 1; }));
    auto carol = joinedPeer(kChatRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    for (const Value &listed : carol->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("roomUserList")).items())
        EXPECT_EQ(listed.get(QStringLiteral("limitMessageFlag")).toNumber(), listed.get(QStringLiteral("id")).stringOr() == QLatin1String("11") ? 1 : 0)
            << listed.get(QStringLiteral("id")).stringOr().toStdString();

    teacher->send(eventRecord("limitAllMessageEvent", {{"userID", QStringLiteral("1")}, {"limit", 1.0}}));
    ASSERT_TRUE(pump([&] { return chatBanOf("carol") == 1; }));
    EXPECT_EQ(chatBanOf("teacher"), 1);
    teacher->send(eventRecord("limitAllMessageEvent", {{"userID", QStringLiteral("1")}, {"limit", 0.0}}));
    ASSERT_TRUE(pump([&] { return chatBanOf("alice") == 0 && chatBanOf("carol") == 0; }));
}
