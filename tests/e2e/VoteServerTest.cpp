// Votes through the development server: who may put one, the voter it vouches for, counting
// once per voter, and the running vote in a late arrival's room data, put to her while she has
// not answered it.
#include "ClassroomFixture.h"
#include "ScriptedPeer.h"

#include <QSignalSpy>

#include "platform/amf/ExternalizableClasses.h"

#include <QSignalSpy>

using platform::Value;

namespace {

const QString kVoteRoom = QStringLiteral("1001");

Value option(const char *id, const char *no)
{
    Value value = Value::object();
    value.set(QStringLiteral("id"), QString::fromLatin1(id));
    value.set(QStringLiteral("rand"), QString::fromLatin1(id));
    value.set(QStringLiteral("NO"), QString::fromLatin1(no));
    value.set(QStringLiteral("option"), QStringLiteral("Option ") + QString::fromLatin1(no));
    value.set(QStringLiteral("optionColor"), 255);
    value.set(QStringLiteral("count"), 99);       // a sender's counts are not taken
    return value;
}

QList<int> counts(const Value &notification)
{
    QList<int> out;
    for (const Value &entry : notification.get(QStringLiteral("voteOptions")).items())
        out << int(entry.get(QStringLiteral("count")).toNumber());
    return out;
}

} // namespace

using VoteServerTest = ClassroomFixture;

TEST_F(VoteServerTest, AVoteIsCountedOncePerVoterNamedByTheConnection)
{
    auto teacher = joinedPeer(kVoteRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kVoteRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto carol = joinedPeer(kVoteRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));

    Value vote = Value::object();
    vote.set(QStringLiteral("id"), QStringLiteral("v1"));
    vote.set(QStringLiteral("voteTitle"), QStringLiteral("Lunch?"));
    vote.set(QStringLiteral("voteMode"), QStringLiteral("2"));
    const Value options = platform::amf::makeArrayCollection({option("a", "1"), option("b", "2"), option("c", "3")});

    QSignalSpy refused(server.rooms(), &devserver::RoomApplication::refused);
    alice->send(eventRecord("sendVoteEvent", {{"vote", vote}, {"voteOptions", options}}));
    ASSERT_TRUE(pump([&] { return refused.size() == 1; }));

    teacher->send(eventRecord("sendVoteEvent", {{"vote", vote}, {"voteOptions", options}}));
    ASSERT_TRUE(pump([&] { return !carol->receivedOf(QStringLiteral("sendVoteEvent")).isEmpty(); }));
    const Value put = carol->receivedOf(QStringLiteral("sendVoteEvent")).first();
    EXPECT_TRUE(put.get(QStringLiteral("voteOptions")).isArray());      // a plain list for the clients
    EXPECT_EQ(counts(put), (QList<int>{0, 0, 0}));

    // Alice answers as Carol, with her password, twice; only her first answer counts, as hers.
    Value forged = Value::object();
    forged.set(QStringLiteral("id"), QStringLiteral("13"));
    forged.set(QStringLiteral("password"), QStringLiteral("alice-pass"));
    alice->send(eventRecord("voteEvent", {{"user", forged}, {"ids", "a,c,zz"}}));
    alice->send(eventRecord("voteEvent", {{"ids", "b"}}));
    carol->send(eventRecord("voteEvent", {{"ids", "zz"}}));          // no option of the vote: not counted
    carol->send(eventRecord("voteEvent", {{"ids", "c"}}));
    ASSERT_TRUE(pump([&] { return teacher->receivedOf(QStringLiteral("voteEvent")).size() == 2; }));
    const Value first = teacher->receivedOf(QStringLiteral("voteEvent")).first();
    EXPECT_EQ(first.get(QStringLiteral("user")).get(QStringLiteral("id")).stringOr(), QStringLiteral("11"));
    EXPECT_EQ(first.get(QStringLiteral("user")).get(QStringLiteral("account")).stringOr(), QStringLiteral("alice"));
    EXPECT_FALSE(first.get(QStringLiteral("user")).has(QStringLiteral("password")));
    EXPECT_EQ(counts(first), (QList<int>{1, 0, 1}));
    const Value second = teacher->receivedOf(QStringLiteral("voteEvent")).last();
    EXPECT_EQ(counts(second), (QList<int>{1, 0, 2}));
    EXPECT_EQ(second.get(QStringLiteral("vote")).get(QStringLiteral("count")).toNumber(), 2);

    // A late arrival finds the running vote with its counts in the room's data.
    auto bob = joinedPeer(kVoteRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    const Value data = bob->receivedOf(QStringLiteral("loadRoomDataEvent")).first();
    EXPECT_EQ(data.get(QStringLiteral("currentVote")).get(QStringLiteral("voteTitle")).stringOr(), QStringLiteral("Lunch?"));
    EXPECT_EQ(counts(data), (QList<int>{1, 0, 2}));
    // He has not answered, so he is put the vote as it stands, to answer it; Alice, who answered,
    // enters again (a new login) and is not. Her own arrival notice comes after any such offer.
    ASSERT_TRUE(pump([&] { return !bob->receivedOf(QStringLiteral("sendVoteEvent")).isEmpty(); }));
    const Value offered = bob->receivedOf(QStringLiteral("sendVoteEvent")).first();
    EXPECT_EQ(offered.get(QStringLiteral("vote")).get(QStringLiteral("id")).stringOr(), QStringLiteral("v1"));
    EXPECT_EQ(counts(offered), (QList<int>{1, 0, 2}));
    auto aliceAgain = joinedPeer(kVoteRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    ASSERT_TRUE(pump([&] { return !aliceAgain->receivedOf(QStringLiteral("onlineNotifyEvent")).isEmpty(); }));
    EXPECT_TRUE(aliceAgain->receivedOf(QStringLiteral("sendVoteEvent")).isEmpty());

    teacher->send(eventRecord("endVoteEvent", {}));
    ASSERT_TRUE(pump([&] { return !bob->receivedOf(QStringLiteral("endVoteEvent")).isEmpty(); }));
    auto late = joinedPeer(kVoteRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    const Value after = late->receivedOf(QStringLiteral("loadRoomDataEvent")).first();
    EXPECT_TRUE(after.get(QStringLiteral("currentVote")).isUndefined());
    EXPECT_TRUE(after.get(QStringLiteral("voteOptions")).items().isEmpty());
}
