// The presenter sets up video polling in his polling window, from the application menu's
// polling row to the start button, and the other client's room follows the start and the end;
// on the video wall each step exchanges the cell's video on both clients.
#include "ProcessHarness.h"

#include "support/Pictures.h"

using PollingE2eTest = InBothRelays<ProcessHarness>;
INSTANTIATE_IN_BOTH_RELAYS(PollingE2eTest);

namespace {

// Whether the client's room runs a polling of that period (0: none runs).
std::function<bool(const QJsonObject &)> polling(double seconds)
{
    return [seconds](const QJsonObject &state) {
        const QJsonObject room = state.value(QStringLiteral("room")).toObject();
        return seconds == 0 ? room.value(QStringLiteral("pollingFlag")).toDouble() == 0
                            : room.value(QStringLiteral("pollingFlag")).toDouble() == 1
                                  && room.value(QStringLiteral("pollingLength")).toDouble() == seconds;
    };
}

// The account the grid's first cell shows on that client ("" for an empty cell).
QString firstCell(const QJsonObject &state)
{
    return state.value(QStringLiteral("cells")).toArray().at(0).toString();
}

bool oneCellWall(const QJsonObject &state)
{
    return state.value(QStringLiteral("roomMode")).toInt() == 2 && state.value(QStringLiteral("cells")).toArray().size() == 1;
}

// The presenter chooses the one-cell wall from the panel's wall mode menu.
bool chooseOneCellWall(ClientProcess &teacher)
{
    return teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("vmBox"))
           && teacher.clickOnceReachable(QStringLiteral("UIVideoLayoutMenu"), 0, QStringLiteral("vl1Box"));
}

// The presenter polls everyone with that period, from the wall's own polling button (the wall
// takes the place of the navigation bar and its applications menu).
bool pollEveryone(ClientProcess &teacher, const QString &seconds)
{
    const QString win = QStringLiteral("UIPollingWin");
    return teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxPolling"))
           && teacher.typeInto(win, QStringLiteral("tiLen"), seconds)
           && teacher.click(win, 0, QStringLiteral("selectAllButton"))
           && teacher.click(win, 0, QStringLiteral("startButton"));
}

} // namespace

TEST_P(PollingE2eTest, ThePresentersStartAndEndReachTheOtherClient)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state).size() == 2; }))
        << qPrintable(teacher.users().join(QLatin1Char(',')));

    const QString win = QStringLiteral("UIPollingWin");
    // The application menu's polling row, which only the presenter has.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRoom"), 0, QStringLiteral("naviEntry4")));
    ASSERT_TRUE(teacher.click(QStringLiteral("UIAppMenu"), 0, QStringLiteral("poArea")));
    ASSERT_TRUE(teacher.typeInto(win, QStringLiteral("tiLen"), QStringLiteral("15")));
    ASSERT_TRUE(teacher.click(win, 0, QStringLiteral("selectAllButton")));
    teacher.grab(win).save(testsupport::picturesDir() + QStringLiteral("/Polling-teacher-window.png"));
    ASSERT_TRUE(teacher.click(win, 0, QStringLiteral("startButton")));
    EXPECT_TRUE(alice.waitFor(polling(15))) << server().log().constData();

    // The same button ends the run once the server's answer has come.
    ASSERT_TRUE(teacher.waitFor(polling(15)));
    ASSERT_TRUE(teacher.click(win, 0, QStringLiteral("startButton")));
    EXPECT_TRUE(alice.waitFor(polling(0)));
}

TEST_P(PollingE2eTest, PollingOnTheWallExchangesTheCellOnBothClients)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state).size() == 2; }))
        << qPrintable(teacher.users().join(QLatin1Char(',')));

    ASSERT_TRUE(chooseOneCellWall(teacher));
    ASSERT_TRUE(alice.waitFor(oneCellWall)) << server().log().constData();
    ASSERT_TRUE(teacher.waitFor(oneCellWall));

    // Both polled through the one cell, 10 seconds each (the shortest period the window takes).
    ASSERT_TRUE(pollEveryone(teacher, QStringLiteral("10")));

    QString first;
    ASSERT_TRUE(alice.waitFor([&](const QJsonObject &state) {
        first = firstCell(state);
        return !first.isEmpty();
    })) << server().log().constData();
    ASSERT_TRUE(first == QLatin1String("teacher") || first == QLatin1String("alice")) << qPrintable(first);
    const QString second = first == QLatin1String("teacher") ? QStringLiteral("alice") : QStringLiteral("teacher");

    // The next step puts the other one into the cell, on both clients; the one who entered
    // publishes his camera, which the other's wall shows. Only a grab taken while the cell
    // still shows him counts: the turn after puts the viewer herself there, whose own camera
    // shows the same pattern.
    const auto shows = [](const QString &account) {
        return [account](const QJsonObject &state) { return firstCell(state) == account; };
    };
    ASSERT_TRUE(teacher.waitFor(shows(second))) << server().log().constData();
    ASSERT_TRUE(alice.waitFor(shows(second)));
    ClientProcess &viewer = client(first);
    QImage wall;
    const bool playing = testsupport::waitUntil(
        [&] {
            if (firstCell(viewer.state()) != second)
                return false;
            wall = viewer.grab(QStringLiteral("UIVideosLayoutArea"));
            return showsTestPattern(wall) && firstCell(viewer.state()) == second;
        },
        12000);
    wall.save(testsupport::picturesDir() + QStringLiteral("/Polling-wall-") + first + QStringLiteral(".png"));
    EXPECT_TRUE(playing) << qPrintable(first) << "'s wall never showed the camera of " << qPrintable(second);
}

// Four people polled through the one cell of the wall, with the presenter's polling window left
// open: each has a turn before anyone has a second, seen alike on every client.
TEST_P(PollingE2eTest, EveryonePolledHasATurnBeforeAnyoneHasASecond)
{
    ASSERT_TRUE(startTeacherAndAlice());
    const QStringList everyone{QStringLiteral("teacher"), QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")};
    for (const QString &account : everyone.mid(2)) {
        ClientProcess &started = startClient(account);
        ASSERT_TRUE(started.waitInRoom()) << qPrintable(account) << ": " << started.output().constData();
    }
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &state) { return listsExactly(state, everyone); }))
        << qPrintable(teacher.users().join(QLatin1Char(',')));

    ASSERT_TRUE(chooseOneCellWall(teacher));
    for (const QString &account : everyone)
        ASSERT_TRUE(client(account).waitFor(oneCellWall)) << qPrintable(account) << ": " << server().log().constData();
    ASSERT_TRUE(pollEveryone(teacher, QStringLiteral("10")));

    // The turns as Alice's wall shows them, one every 10 seconds: four, or a repeat before.
    QStringList turns;
    bool repeated = false;
    alice.waitFor(
        [&](const QJsonObject &state) {
            const QString shown = firstCell(state);
            if (!shown.isEmpty() && (turns.isEmpty() || turns.last() != shown)) {
                repeated = repeated || turns.contains(shown);
                turns << shown;
            }
            return turns.size() == everyone.size() || repeated;
        },
        60000);
    QStringList sorted = turns;
    sorted.sort();
    QStringList expected = everyone;
    expected.sort();
    ASSERT_EQ(sorted, expected) << "turns seen: " << qPrintable(turns.join(QLatin1Char(','))) << "\n"
                                << server().log().constData();
    // The others' walls show the same turn.
    for (const QString &account : everyone)
        EXPECT_TRUE(client(account).waitFor([&](const QJsonObject &state) { return firstCell(state) == turns.last(); }))
            << qPrintable(account);
}

// The presenter's polling window, left open, lists a participant who enters meanwhile, and lets
// her go when she leaves.
TEST_P(PollingE2eTest, TheOpenPollingWindowListsWhoEntersAndDropsWhoLeaves)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state).size() == 2; }))
        << qPrintable(teacher.users().join(QLatin1Char(',')));
    const QString win = QStringLiteral("UIPollingWin");
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRoom"), 0, QStringLiteral("naviEntry4")));
    ASSERT_TRUE(teacher.click(QStringLiteral("UIAppMenu"), 0, QStringLiteral("poArea")));
    ASSERT_TRUE(teacher.shows(win, QStringLiteral("pollingWinItem_11")));
    EXPECT_FALSE(teacher.shows(win, QStringLiteral("pollingWinItem_13")));

    ClientProcess &carol = startClient(QStringLiteral("carol"));
    ASSERT_TRUE(carol.waitInRoom()) << carol.output().constData();
    EXPECT_TRUE(teacher.waitFor([&](const QJsonObject &) { return teacher.shows(win, QStringLiteral("pollingWinItem_13")); }))
        << server().log().constData();
    // Her row takes a tick like the others'.
    EXPECT_TRUE(teacher.click(win, 0, QStringLiteral("pollingWinItem_13/cbID")));
    teacher.grab(win).save(testsupport::picturesDir() + QStringLiteral("/Polling-teacher-window-arrival.png"));

    carol.close();
    EXPECT_TRUE(teacher.waitFor([&](const QJsonObject &) { return !teacher.shows(win, QStringLiteral("pollingWinItem_13")); }))
        << server().log().constData();
    EXPECT_TRUE(teacher.shows(win, QStringLiteral("pollingWinItem_11")));
}
