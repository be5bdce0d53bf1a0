// The chat panel between two participants of one room on the development server: the
// classroom client types into its chat panel, a scripted participant answers.
#include "ClassroomFixture.h"

#include "view/message/UIMessage.h"
#include "view/message/UIMessageItem.h"

#include <QLineEdit>

using platform::Value;

namespace {

// Calls nest: a record can be a field's value in another, as the answer's `message` is below.
// Names are read as Latin-1, so keep them to that range.
Value chatPanelRecord(std::initializer_list<std::pair<const char *, Value>> fields)
{
    Value value = Value::object();
    for (const auto &[name, field] : fields)
        value.set(QString::fromLatin1(name), field);
    return value;
}

using ChatPanelE2eTest = ClassroomFixture;

TEST_F(ChatPanelE2eTest, ALineTypedInThePanelReachesTheOtherParticipantAndTheAnswerComesBack)
{
    UIMessage panel;
    ASSERT_TRUE(enter(QStringLiteral("1001"), QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(pump([&] { return inRoom(); }));
    auto alice = joinedPeer(QStringLiteral("1001"), QStringLiteral("alice"), QStringLiteral("alice-pass"));

    // The tags are there to be compared literally: the check on `content` below fails if they are
    // stripped or escaped on the way to Alice.
    panel.content()->setText(QStringLiteral("Open your books <b>now</b>"));
    panel.sendMessage();
    ASSERT_EQ(panel.lineCount(), 1);                       // the own line, at once
    // Stops the test when nothing arrives, since first() on the next line needs a list that is not
    // empty.
    ASSERT_TRUE(pump([&] { return !alice->receivedOf(QStringLiteral("messageEvent")).isEmpty(); }));
    const Value relayed = alice->receivedOf(QStringLiteral("messageEvent")).first().get(QStringLiteral("message"));
    EXPECT_EQ(relayed.get(QStringLiteral("content")).toString(), QStringLiteral("Open your books <b>now</b>"));
    EXPECT_EQ(relayed.get(QStringLiteral("acceptUserID")).toString(), QStringLiteral("0"));
    EXPECT_EQ(relayed.get(QStringLiteral("sendIp")).toString(), QString());

    // The record carries no sender, so the name checked in the header below cannot have come from
    // Alice's own message.
    alice->send(chatPanelRecord({{"red5Type", "messageEvent"},
                                 {"message", chatPanelRecord({{"acceptUserID", "0"}, {"messageType", "public"},
                                                              {"content", "Which page? (:|3)"}, {"time", "10:00:00"}})}}));
    // One own line plus one answer makes 2, with the answer at index 1. Were the own echo shown
    // before the answer, index 1 would hold the teacher's line and the sender check would fail.
    ASSERT_TRUE(pump([&] { return panel.lineCount() == 2; }));
    auto *answer = qobject_cast<UIMessageItem *>(panel.lineAt(1));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->header().send, QStringLiteral("Alice"));    // the server names the sender
    EXPECT_TRUE(answer->lineText().contains(QStringLiteral("Which page? ")));
    EXPECT_FALSE(answer->lineText().contains(QStringLiteral("(:|3)")));
    EXPECT_EQ(panel.lineCount(), 2);                       // the own echo was not shown twice
}

} // namespace
