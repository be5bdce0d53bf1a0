// A vote between two client processes: the presenter puts it from the vote window of the
// application menu, the participant's voting window shows it and the participant answers, and
// the presenter's results window counts the answer.
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

using VoteE2eTest = ProcessHarness;

namespace {

// What the `index`-th shown widget of that class (or its child of that name) shows; null when
// there is none.
QString textOf(ClientProcess &process, const char *widget, const char *child, int index = 0)
{
    return process.text(QString::fromLatin1(widget), QString::fromLatin1(child), index);
}

bool shows(ClientProcess &process, const char *widget, const char *child, const QString &part, int index = 0)
{
    return testsupport::waitUntil([&] {
        const QString text = textOf(process, widget, child, index);
        return !text.isNull() && text.contains(part);
    }, 30000);
}

// The presenter opens the vote entry of the application menu: the vote setup window while no
// vote runs, the results window while one does.
bool openVoteFromMenu(ClientProcess &teacher)
{
    return teacher.click(QStringLiteral("UIRoom"), 0, QStringLiteral("naviEntry4"))
           && shows(teacher, "UIAppMenu", "voLabel", QString())
           && teacher.click(QStringLiteral("UIAppMenu"), 0, QStringLiteral("voBox"));
}

// The presenter sets up the vote "Lunch?" with the options Pizza and Noodles and sends it.
::testing::AssertionResult putLunchVote(ClientProcess &teacher)
{
    if (!openVoteFromMenu(teacher) || !shows(teacher, "UIVoteInfoWin", "tiVoteTitle", QString())
        || !teacher.typeInto(QStringLiteral("UIVoteInfoWin"), QStringLiteral("tiVoteTitle"), QStringLiteral("Lunch?")))
        return ::testing::AssertionFailure() << "no vote setup window: " << teacher.output().constData();
    const QStringList options{QStringLiteral("Pizza"), QStringLiteral("Noodles")};
    for (int i = 0; i < options.size(); ++i) {
        if (!teacher.click(QStringLiteral("UIVoteInfoWin"), 0, QStringLiteral("addOption"))
            || !shows(teacher, "UIVoteInfoItem", "tiVoteOption", QString(), i)
            || !teacher.typeInto(QStringLiteral("UIVoteInfoItem"), QStringLiteral("tiVoteOption"), options[i], i))
            return ::testing::AssertionFailure() << "option " << qPrintable(options[i]) << " not set up";
    }
    if (!teacher.click(QStringLiteral("UIVoteInfoWin"), 0, QStringLiteral("btnSendVote")))
        return ::testing::AssertionFailure() << "the vote was not sent";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(VoteE2eTest, ThePresentersVoteIsAnsweredByTheParticipantAndCountedInTheResults)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) {
        return listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
    }));
    const auto openVoteFromMenu = [&] { return ::openVoteFromMenu(teacher); };

    // The presenter sets up a vote with two options and sends it.
    ASSERT_TRUE(putLunchVote(teacher));

    // The participant's voting window shows the vote; the presenter follows the results.
    ASSERT_TRUE(shows(alice, "UIVoteWin", "voteTitleLabel", QStringLiteral("Lunch?"))) << alice.output().constData();
    ASSERT_TRUE(shows(alice, "UIVoteItem", "optionLabel", QStringLiteral("Noodles"), 1));
    ASSERT_TRUE(openVoteFromMenu());
    ASSERT_TRUE(shows(teacher, "UIVoteResultItem", "countLabel", QStringLiteral("<b>0</b>"), 1)) << teacher.output().constData();

    ASSERT_TRUE(alice.click(QStringLiteral("UIVoteItem"), 1, QStringLiteral("rbID")));
    alice.grab(QStringLiteral("UIVoteWin")).save(testsupport::picturesDir() + QStringLiteral("/Vote-alice-answer.png"));
    ASSERT_TRUE(alice.click(QStringLiteral("UIVoteWin"), 0, QStringLiteral("voteConfirm")));

    // The answer is counted: Noodles 1 of 1, Pizza none; the participant sees the results too.
    EXPECT_TRUE(shows(teacher, "UIVoteResultItem", "countLabel", QStringLiteral("<b>1</b>"), 1))
        << qPrintable(textOf(teacher, "UIVoteResultItem", "countLabel", 1)) << server().log().constData();
    EXPECT_TRUE(textOf(teacher, "UIVoteResultItem", "countLabel", 1).contains(QStringLiteral("(100%)")));
    EXPECT_TRUE(textOf(teacher, "UIVoteResultItem", "countLabel", 0).contains(QStringLiteral("<b>0</b>")));
    EXPECT_TRUE(shows(alice, "UIVoteResultItem", "countLabel", QStringLiteral("<b>1</b>"), 1));
    EXPECT_TRUE(textOf(alice, "UIVoteWin", "voteTitleLabel").isNull());       // the voting window is gone
    teacher.grab(QStringLiteral("UIVoteResultWin")).save(testsupport::picturesDir() + QStringLiteral("/Vote-teacher-results.png"));
}

// The participant leaves while the vote runs, without answering, and enters again: her voting
// window offers the vote, and her answer counts.
class VoteReturnE2eTest : public InBothRelays<ProcessHarness>
{
};
INSTANTIATE_IN_BOTH_RELAYS(VoteReturnE2eTest);

TEST_P(VoteReturnE2eTest, AParticipantWhoHadNotVotedIsOfferedTheVoteWhenSheEntersAgain)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) {
        return listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
    }));
    ASSERT_TRUE(putLunchVote(teacher));
    ASSERT_TRUE(shows(client(QStringLiteral("alice")), "UIVoteWin", "voteTitleLabel", QStringLiteral("Lunch?")));
    client(QStringLiteral("alice")).kill();
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return listsExactly(state, {QStringLiteral("teacher")}); }));

    ClientProcess &alice = startClient(QStringLiteral("alice"));
    ASSERT_TRUE(alice.waitInRoom()) << alice.output().constData();
    ASSERT_TRUE(shows(alice, "UIVoteWin", "voteTitleLabel", QStringLiteral("Lunch?"))) << server().log().constData();
    ASSERT_TRUE(shows(alice, "UIVoteItem", "optionLabel", QStringLiteral("Noodles"), 1));
    ASSERT_TRUE(alice.click(QStringLiteral("UIVoteItem"), 1, QStringLiteral("rbID")));
    ASSERT_TRUE(alice.click(QStringLiteral("UIVoteWin"), 0, QStringLiteral("voteConfirm")));
    ASSERT_TRUE(openVoteFromMenu(teacher));
    EXPECT_TRUE(shows(teacher, "UIVoteResultItem", "countLabel", QStringLiteral("<b>1</b>"), 1))
        << qPrintable(textOf(teacher, "UIVoteResultItem", "countLabel", 1)) << server().log().constData();
}
