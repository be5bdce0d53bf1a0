// The shared player between two client processes: the presenter opens the room's sound file from
// the shared-file window and the participant's player page plays it, its time moving, from the
// file the development server serves; his pause, play and close reach the participant's player.
#include "ManagementRelay.h"
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include <cmath>

namespace {

// The presenter opens the room's sound file from the shared-file window; true once his own
// player shows the file's length.
::testing::AssertionResult openSoundFile(ClientProcess &teacher)
{
    // The right-hand panel shows once the room has laid itself out.
    if (!testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")); }, 30000))
        return ::testing::AssertionFailure() << "no shared-file button";
    // The room's public files: open their section, then the sound file (once the opened section
    // has laid its row out: clicked until the presenter's own player shows the file's length).
    if (!teacher.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("publicHeader")))
        return ::testing::AssertionFailure() << "no public section";
    if (!testsupport::waitUntil([&] {
            return teacher.text(QStringLiteral("UIShareFileWin"), QStringLiteral("fileName")).contains(QStringLiteral("listening-exercise"));
        }, 30000))
        return ::testing::AssertionFailure() << "the sound file is not listed";
    for (int attempt = 0; attempt < 10; ++attempt)
        if (teacher.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("fileName"))
            && testsupport::waitUntil([&] {
                   return teacher.text(QStringLiteral("UIPlayer"), QStringLiteral("totalTimeLabel")) == QLatin1String("00:24");
               }, 3000))
            // The window goes, as a user closes it to reach the player under it.
            return teacher.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("closeBox"))
                       ? ::testing::AssertionSuccess()
                       : ::testing::AssertionFailure() << "the shared-file window stays";
    return ::testing::AssertionFailure() << "the player did not open it";
}

// The client's shared player: whether its engine holds a file, and in which state.
QJsonObject player(const QJsonObject &state)
{
    return state.value(QStringLiteral("player")).toObject();
}

bool playerIn(const QJsonObject &state, const QString &engineState)
{
    return player(state).value(QStringLiteral("open")).toBool() && player(state).value(QStringLiteral("state")).toString() == engineState;
}

bool playing(const QJsonObject &state)
{
    return playerIn(state, QStringLiteral("playing"));
}

bool paused(const QJsonObject &state)
{
    return playerIn(state, QStringLiteral("paused"));
}

double timeOf(const QJsonObject &state)
{
    return player(state).value(QStringLiteral("time")).toDouble(-100);
}

// The presenter pauses his playing player and clicks the middle of its bar (half of the 24 s
// sound): his place there, or -1 when his player does not stay paused near it.
double pauseInTheMiddle(ClientProcess &teacher)
{
    if (!teacher.click(QStringLiteral("UIPlayer"), 0, QStringLiteral("pp")) || !teacher.waitFor(paused)
        || !teacher.click(QStringLiteral("UIPlayer"), 0, QStringLiteral("seekBar")))
        return -1;
    double place = -1;
    const bool there = teacher.waitFor([&](const QJsonObject &state) {
        place = timeOf(state);
        return paused(state) && place >= 8 && place <= 16;
    });
    return there ? place : -1;
}

} // namespace

// The pause, play and close of the presenter change the room for the others: both ways of relaying.
class SharedPlayerE2eTest : public InBothRelays<ProcessHarness>
{
protected:
    // The presenter and the participant in the room, and the presenter's player open on the
    // room's sound file.
    ::testing::AssertionResult enterAndOpenTheSoundFile()
    {
        if (auto entered = startTeacherAndAlice(); !entered)
            return entered;
        if (!client(QStringLiteral("teacher")).waitFor([](const QJsonObject &state) {
                return listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
            }))
            return ::testing::AssertionFailure() << "the presenter does not list the participant";
        return openSoundFile(client(QStringLiteral("teacher")));
    }
};
INSTANTIATE_IN_BOTH_RELAYS(SharedPlayerE2eTest);

TEST_P(SharedPlayerE2eTest, ThePresenterOpensASoundFileAndTheParticipantHearsItPlay)
{
    ASSERT_TRUE(enterAndOpenTheSoundFile());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));

    // The participant's player counts the time up from 00:00 as the sound plays.
    const auto playedPast = [&](ClientProcess &process, const QString &time) {
        return testsupport::waitUntil([&] {
            const QString shown = process.text(QStringLiteral("UIPlayer"), QStringLiteral("currentTimeLabel"));
            return !shown.isEmpty() && shown >= time;
        }, 30000);
    };
    EXPECT_TRUE(playedPast(alice, QStringLiteral("00:02")))
        << qPrintable(alice.text(QStringLiteral("UIPlayer"), QStringLiteral("currentTimeLabel"))) << alice.output().constData();
    EXPECT_EQ(alice.text(QStringLiteral("UIPlayer"), QStringLiteral("totalTimeLabel")), QStringLiteral("00:24"));
    EXPECT_TRUE(playedPast(teacher, QStringLiteral("00:01")));
    alice.grab(QStringLiteral("UIPlayer")).save(testsupport::picturesDir() + QStringLiteral("/SharedPlayer-alice.png"));
}

// With the presenter leading (his synchronised operations on, as they are when he enters), the
// participant's player pauses and plays again with his, and closes with his: the engine lets the
// file go, so its sound stops.
TEST_P(SharedPlayerE2eTest, TheParticipantsPlayerPausesPlaysAndClosesWithThePresenters)
{
    ASSERT_TRUE(enterAndOpenTheSoundFile());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(alice.waitFor(playing)) << alice.output().constData();
    ASSERT_TRUE(teacher.waitFor(playing));

    ASSERT_TRUE(teacher.click(QStringLiteral("UIPlayer"), 0, QStringLiteral("pp")));
    ASSERT_TRUE(teacher.waitFor(paused));
    EXPECT_TRUE(alice.waitFor(paused)) << alice.output().constData() << server().log().constData();
    alice.grab(QStringLiteral("UIPlayer")).save(testsupport::picturesDir() + QStringLiteral("/SharedPlayer-alice-paused.png"));

    ASSERT_TRUE(teacher.click(QStringLiteral("UIPlayer"), 0, QStringLiteral("pp")));
    ASSERT_TRUE(teacher.waitFor(playing));
    EXPECT_TRUE(alice.waitFor(playing)) << alice.output().constData();

    ASSERT_TRUE(teacher.click(QStringLiteral("UIPlayer"), 0, QStringLiteral("cl")));
    const auto closed = [](const QJsonObject &state) { return !player(state).value(QStringLiteral("open")).toBool(true); };
    EXPECT_TRUE(teacher.waitFor(closed));
    EXPECT_TRUE(alice.waitFor(closed)) << alice.output().constData() << server().log().constData();
    // Her player page shows no player any more.
    EXPECT_TRUE(testsupport::waitUntil([&] { return alice.text(QStringLiteral("UIPlayer"), QStringLiteral("totalTimeLabel")).isNull(); }, 30000));
}

// The presenter's seek is followed: a click on the bar while paused takes the participant's
// player to his place, still paused; his play goes on from there on both; a step back while
// playing takes both back.
TEST_P(SharedPlayerE2eTest, TheParticipantsPlayerFollowsThePresentersSeek)
{
    ASSERT_TRUE(enterAndOpenTheSoundFile());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    const auto time = timeOf;
    ASSERT_TRUE(alice.waitFor(playing)) << alice.output().constData();
    ASSERT_TRUE(teacher.waitFor(playing));
    const double place = pauseInTheMiddle(teacher);
    ASSERT_GE(place, 0);
    EXPECT_TRUE(alice.waitFor([&](const QJsonObject &state) { return paused(state) && std::abs(time(state) - place) < 1; }))
        << time(alice.state()) << " against " << place << alice.output().constData();
    alice.grab(QStringLiteral("UIPlayer")).save(testsupport::picturesDir() + QStringLiteral("/SharedPlayer-alice-sought.png"));

    ASSERT_TRUE(teacher.click(QStringLiteral("UIPlayer"), 0, QStringLiteral("pp")));
    EXPECT_TRUE(alice.waitFor([&](const QJsonObject &state) { return playing(state) && time(state) >= place; }))
        << alice.output().constData();

    // A step back of 20 s from the middle: the start, on both.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIPlayer"), 0, QStringLiteral("sl")));
    EXPECT_TRUE(teacher.waitFor([&](const QJsonObject &state) { return time(state) < place - 4; }));
    EXPECT_TRUE(alice.waitFor([&](const QJsonObject &state) { return playing(state) && time(state) < place - 4; }))
        << time(alice.state()) << alice.output().constData();
}

// The room's place in its file reaches those who come in: a participant who arrives late while
// the presenter's player is paused in the middle opens the file there, paused, where she would
// play it from its start; and the presenter's own player, back after his lost connection, keeps
// its place instead of starting the file again. Both come in on the player's page, which the
// room shows, not on the whiteboards.
TEST_P(SharedPlayerE2eTest, ALateArrivalAndAReturnFindThePlayerWhereTheRoomIs)
{
    reconnectDivisor = kQuickReconnection;
    ASSERT_TRUE(enterAndOpenTheSoundFile());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    const auto time = timeOf;
    ASSERT_TRUE(teacher.waitFor(playing));
    const double place = pauseInTheMiddle(teacher);
    ASSERT_GE(place, 0);

    ClientProcess &carol = startClient(QStringLiteral("carol"));
    ASSERT_TRUE(carol.waitInRoom());
    EXPECT_TRUE(carol.waitFor([&](const QJsonObject &state) { return paused(state) && std::abs(time(state) - place) < 1; }))
        << time(carol.state()) << " against " << place << carol.output().constData();
    const auto onThePlayersPage = [](ClientProcess &process) {
        return process.shows(QStringLiteral("UIPlayer"), QStringLiteral("pp")) && !process.shows(QStringLiteral("UITabNavigator"));
    };
    EXPECT_TRUE(onThePlayersPage(carol));

    ASSERT_GT(server().dropConnections(QStringLiteral("teacher")), 0);
    const auto listed = [&] {
        for (const QJsonValue &member : server().roomState(QStringLiteral("1001")).value(QStringLiteral("members")).toArray())
            if (member.toObject().value(QStringLiteral("account")).toString() == QLatin1String("teacher"))
                return true;
        return false;
    };
    ASSERT_TRUE(testsupport::waitUntil(listed, 30000));
    ASSERT_TRUE(teacher.waitInRoom());
    // Back in the room with its data, his player stays paused at his place (a file started
    // again would play from its start).
    EXPECT_FALSE(teacher.waitFor([&](const QJsonObject &state) { return !paused(state) || std::abs(time(state) - place) >= 1; }, 3000))
        << time(teacher.state()) << " against " << place;
    EXPECT_TRUE(onThePlayersPage(teacher));
}
