// The development server dies in the middle of a class (SIGKILL, no goodbye to anybody) and is
// started again on the same ports: both client processes come back into the room by
// themselves, list each other again, chat on, and the presenter's camera plays again.
#include "ProcessHarness.h"
#include "KeptRoomState.h"
#include "SharedFileSteps.h"
#include "UserListRows.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include "app/Lang.h"
#include "support/ShippedLanguage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>

#include <cstdio>
#include <optional>

namespace {

// The clients notice the dead server at once and retry the chat connection on a 12 s tick.
constexpr int kBackInRoomMs = 30000;

bool inRoom(const QJsonObject &state)
{
    return state.value(QStringLiteral("inRoom")).toBool();
}

// A lost room connection shows within this time (the clients see the server's sockets close).
constexpr int kNoticeMs = 5000;

// The user list's entries with their roles, in account order.
QStringList rolesOf(const QJsonObject &state)
{
    QStringList roles;
    for (const QJsonValue &entry : state.value(QStringLiteral("userRoles")).toArray()) {
        const QJsonObject user = entry.toObject();
        roles << QStringLiteral("%1:%2:%3").arg(user.value(QStringLiteral("account")).toString(),
                                                  user.value(QStringLiteral("userType")).toString())
                     .arg(user.value(QStringLiteral("roomAdmin")).toInt());
    }
    roles.sort();
    return roles;
}

} // namespace

using ServerRestartE2eTest = ProcessHarness;

TEST_F(ServerRestartE2eTest, BothClientsComeBackIntoTheRoomAndChatAfterTheServerIsKilledAndStartedAgain)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    const auto bothListed = [](const QJsonObject &state) {
        return inRoom(state) && listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
    };
    ASSERT_TRUE(teacher.waitFor(bothListed));
    ASSERT_TRUE(alice.waitFor(bothListed));
    ASSERT_TRUE(teacher.typeChat(QStringLiteral("Before the restart")));
    ASSERT_TRUE(alice.waitFor([](const QJsonObject &state) { return hasLine(state, QStringLiteral("Before the restart")); }));
    ASSERT_TRUE(presenterAreaShowsPattern(alice, true, 30000, true));
    const quint16 httpPort = server().httpPort();
    const quint16 mediaPort = server().mediaPort();

    server().kill();
    const auto out = [](const QJsonObject &state) { return !inRoom(state); };
    ASSERT_TRUE(teacher.waitFor(out));
    ASSERT_TRUE(alice.waitFor(out));
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    ASSERT_TRUE(startServer()) << server().log().constData();
    ASSERT_EQ(server().httpPort(), httpPort);
    ASSERT_EQ(server().mediaPort(), mediaPort);

    EXPECT_TRUE(teacher.waitFor(bothListed, kBackInRoomMs)) << qPrintable(teacher.users().join(QLatin1Char(',')))
                                                           << server().log().constData();
    EXPECT_TRUE(alice.waitFor(bothListed, int(std::max<qint64>(kBackInRoomMs - sinceRestart.elapsed(), 1))))
        << qPrintable(alice.users().join(QLatin1Char(','))) << server().log().constData();

    const QString afterRestart = QStringLiteral("Still there after the restart?");
    ASSERT_TRUE(alice.typeChat(afterRestart));
    EXPECT_TRUE(teacher.waitFor([&](const QJsonObject &state) { return hasLine(state, afterRestart); }))
        << qPrintable(teacher.chatTexts().join(QLatin1Char('\n')));
    ASSERT_TRUE(teacher.typeChat(QStringLiteral("Yes, go on.")));
    EXPECT_TRUE(alice.waitFor([](const QJsonObject &state) { return hasLine(state, QStringLiteral("Yes, go on.")); }))
        << qPrintable(alice.chatTexts().join(QLatin1Char('\n')));
    // What the chat showed before the restart stays.
    EXPECT_TRUE(hasLine(alice.state(), QStringLiteral("Before the restart")));
    // The presenter published again and alice plays him again: a live picture, not the last
    // one of the old stream.
    EXPECT_TRUE(presenterAreaShowsPattern(alice, true, 30000, true)) << server().log().constData();
}

// The same outage as the user sees it: both windows say at once that the room's connection is
// lost and being made again, her picture of the presenter says it is frozen, and after the
// return the notice is gone and each user list holds both again, with their roles, and her
// presenter area shows the presenter.
TEST_F(ServerRestartE2eTest, BothWindowsSayTheConnectionIsLostUntilTheReturnAndListEveryoneRightAfterIt)
{
    // The return on the clients' own tick is the test above's; this one is about what they show.
    reconnectDivisor = kQuickReconnection;
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    const QStringList roles{QStringLiteral("alice:isUser:0"), QStringLiteral("teacher:isServer:1")};
    const auto rightList = [&](const QJsonObject &state) {
        return inRoom(state) && rolesOf(state) == roles;
    };
    ASSERT_TRUE(teacher.waitFor(rightList)) << qPrintable(rolesOf(teacher.state()).join(QLatin1Char(' ')));
    ASSERT_TRUE(alice.waitFor(rightList)) << qPrintable(rolesOf(alice.state()).join(QLatin1Char(' ')));
    ASSERT_TRUE(presenterAreaShowsPattern(alice, true, 30000, true));
    const auto notice = [](ClientProcess &client) {
        return client.text(QStringLiteral("UIConnectionNotice"), QStringLiteral("noticeText"));
    };
    EXPECT_TRUE(notice(teacher).isNull());
    EXPECT_TRUE(notice(alice).isNull());

    server().kill();
    QElapsedTimer sinceKill;
    sinceKill.start();
    for (ClientProcess *window : {&teacher, &alice}) {
        EXPECT_TRUE(testsupport::waitUntil([&] { return !notice(*window).isEmpty(); },
                                           int(std::max<qint64>(kNoticeMs - sinceKill.elapsed(), 1))))
            << "no notice within " << kNoticeMs << " ms";
    }
    EXPECT_FALSE(alice.text(QStringLiteral("UIVideo"), QStringLiteral("frozenMark")).isEmpty())
        << "her picture of the presenter is not marked as frozen";

    ASSERT_TRUE(startServer()) << server().log().constData();
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    const auto back = [&](ClientProcess &window) {
        return window.waitFor([&](const QJsonObject &state) { return rightList(state) && notice(window).isNull(); },
                              int(std::max<qint64>(kBackInRoomMs - sinceRestart.elapsed(), 1)));
    };
    EXPECT_TRUE(back(teacher)) << qPrintable(rolesOf(teacher.state()).join(QLatin1Char(' '))) << "\n"
                               << server().log().constData();
    EXPECT_TRUE(back(alice)) << qPrintable(rolesOf(alice.state()).join(QLatin1Char(' '))) << "\n"
                             << server().log().constData();
    EXPECT_TRUE(alice.waitFor([](const QJsonObject &state) {
        return state.value(QStringLiteral("presenter")).toString() == QLatin1String("teacher");
    }));
    // The presenter's picture plays again, unmarked.
    EXPECT_TRUE(presenterAreaShowsPattern(alice, true, 30000, true));
    EXPECT_TRUE(testsupport::waitUntil([&] { return alice.text(QStringLiteral("UIVideo"), QStringLiteral("frozenMark")).isNull(); }, 10000));
    // Both stay right: no late arrival or leave notice of the outage undoes the lists.
    EXPECT_EQ(rolesOf(teacher.state()), roles);
    EXPECT_EQ(rolesOf(alice.state()), roles);
}

// A class in each mode through the same kind of restart: the clients find the room as the class
// left it. In room 1002, which has a room password, the participant who gave it is let back in;
// the room is still locked, she still has the floor, and the picture the presenter uploaded is
// still their whiteboard's page. On the stage and on the wall, the participant is still in her
// cell.
namespace {

// The accounts the stage's or the wall's cells show.
QStringList cellsOf(const QJsonObject &state)
{
    QStringList cells;
    for (const QJsonValue &cell : state.value(QStringLiteral("cells")).toArray())
        cells << cell.toString();
    return cells;
}

} // namespace

class RoomStateRestartE2eTest : public InBothRelays<ProcessHarness>
{
protected:
    // What comes back is the subject here, not how soon.
    RoomStateRestartE2eTest() { reconnectDivisor = kQuickReconnection; }

    // Waits until what the server has written of its rooms holds what `kept` asks of room
    // `roomId`'s state: a client's click may still be on its way when the kill comes, and the
    // test is about what the server kept.
    bool waitUntilKept(const QString &roomId, const std::function<bool(const platform::Value &room)> &kept)
    {
        return testsupport::waitUntil([&] {
            const platform::Value state = keptRoomState(server());
            return !state.isNull() && kept(state.get(QStringLiteral("rooms")).get(QStringLiteral("rooms")).get(roomId));
        }, 10000);
    }

    // Kills the server, waits until every client has noticed, starts it again on the same ports
    // with the same rooms file and returns the time since.
    void restartServer(const QList<ClientProcess *> &clients, QElapsedTimer &sinceRestart, const QString &roomsFile = QString())
    {
        const quint16 httpPort = server().httpPort();
        const quint16 mediaPort = server().mediaPort();
        server().kill();
        for (ClientProcess *each : clients)
            ASSERT_TRUE(each->waitFor([](const QJsonObject &state) { return !inRoom(state); }));
        sinceRestart.start();
        ASSERT_TRUE(startServer(roomsFile)) << server().log().constData();
        ASSERT_EQ(server().httpPort(), httpPort);
        ASSERT_EQ(server().mediaPort(), mediaPort);
    }

    // What is left of the reconnection tick since the restart.
    static int leftOf(const QElapsedTimer &sinceRestart)
    {
        return int(std::max<qint64>(kBackInRoomMs - sinceRestart.elapsed(), 1));
    }

    // The account enters room 1002 with its room password.
    ::testing::AssertionResult enterGuardedRoom(const QString &account)
    {
        ClientProcess &process = startClient(account, QStringLiteral("1002"));
        const QString entry = QStringLiteral("UIRoomPassword");
        const QString field = QStringLiteral("tiRoomPassword");
        if (!process.waitFor([&](const QJsonObject &) { return !process.text(entry, field).isNull(); }, 60000))
            return ::testing::AssertionFailure() << qPrintable(account) << " was not asked for the room password";
        if (!process.typeInto(entry, field, QStringLiteral("open-sesame"), 0, true) || !process.waitInRoom())
            return ::testing::AssertionFailure() << qPrintable(account) << " did not enter: " << process.output().constData();
        return ::testing::AssertionSuccess();
    }

    void participantBackInHerCell(bool wall)
    {
        const QString rooms = wall ? QString() : discussionRoomsFile();
        if (wall) {
            ASSERT_TRUE(startTeacherAndAlice());
        } else {
            ASSERT_TRUE(startServer(rooms));
            for (const QString &account : {QStringLiteral("teacher"), QStringLiteral("alice")})
                ASSERT_TRUE(startClient(account).waitInRoom());
        }
        ClientProcess &teacher = client(QStringLiteral("teacher"));
        ClientProcess &alice = client(QStringLiteral("alice"));
        const QList<ClientProcess *> both{&teacher, &alice};
        const int mode = wall ? 2 : 1;
        if (wall) {
            ASSERT_TRUE(putOnWall(teacher, both, QStringLiteral("vl4Box"), QStringLiteral("11")));
        } else {
            ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return cellsOf(state).size() == 4; }));
            ASSERT_TRUE(putOnStage(teacher, QStringLiteral("11")));
        }
        const auto aliceInCell = [&](const QJsonObject &state) {
            return inRoom(state) && state.value(QStringLiteral("roomMode")).toInt() == mode && cellsOf(state).size() == 4
                   && cellsOf(state).contains(QStringLiteral("alice"));
        };
        for (ClientProcess *each : both)
            ASSERT_TRUE(each->waitFor(aliceInCell)) << qPrintable(cellsOf(each->state()).join(QLatin1Char(',')));
        const qsizetype cell = cellsOf(teacher.state()).indexOf(QStringLiteral("alice"));
        ASSERT_TRUE(waitUntilKept(QStringLiteral("1001"), [](const platform::Value &room) {
            return room.get(QStringLiteral("cells")).items().size() == 1;
        }));

        QElapsedTimer sinceRestart;
        ASSERT_NO_FATAL_FAILURE(restartServer(both, sinceRestart, rooms));
        for (ClientProcess *each : both)
            EXPECT_TRUE(each->waitFor([&](const QJsonObject &state) {
                return aliceInCell(state) && cellsOf(state).indexOf(QStringLiteral("alice")) == cell;
            }, leftOf(sinceRestart))) << qPrintable(QJsonDocument(each->state()).toJson(QJsonDocument::Compact)) << server().log().constData();
        teacher.grab().save(testsupport::picturesDir()
                            + QStringLiteral("/RoomStateRestart-%1-teacher.png").arg(QLatin1String(wall ? "wall" : "stage")));
    }
};
INSTANTIATE_IN_BOTH_RELAYS(RoomStateRestartE2eTest);

TEST_P(RoomStateRestartE2eTest, TheGuardedRoomComesBackLockedWithItsSpeakerAndItsPage)
{
    ASSERT_TRUE(startServer());
    ASSERT_TRUE(enterGuardedRoom(QStringLiteral("teacher")));
    ASSERT_TRUE(enterGuardedRoom(QStringLiteral("alice")));
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    const QList<ClientProcess *> both{&teacher, &alice};
    ASSERT_TRUE(eachListsExactly(both, {QStringLiteral("teacher"), QStringLiteral("alice")}));

    // The presenter's picture becomes the page of both whiteboards.
    ASSERT_TRUE(openPictureAsPage(teacher, QStringLiteral("lesson.png"))) << server().log().constData();
    const auto boardRed = [](ClientProcess &process, int timeoutMs) {
        return testsupport::waitUntil([&] { return covers(process.grab(QStringLiteral("UIWhiteBoard")), kRed); }, timeoutMs);
    };
    ASSERT_TRUE(boardRed(alice, 30000)) << server().log().constData();
    // Alice raises her hand and the presenter gives her the floor: her camera in both speaker panels.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIUserList"), 0, QStringLiteral("listDown")));
    ASSERT_TRUE(alice.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxHand1")));
    ASSERT_TRUE(e2e::clickRowIcon(teacher, QStringLiteral("Alice"), "handIcon")) << server().log().constData();
    const auto speakerShown = [](ClientProcess &process, int timeoutMs) {
        return testsupport::waitUntil([&] { return showsTestPattern(process.grab(QStringLiteral("UIVideo"), 1)); }, timeoutMs);
    };
    for (ClientProcess *each : both)
        ASSERT_TRUE(speakerShown(*each, 30000)) << server().log().constData();
    // Each chat says once that she speaks.
    ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("zh_CN")));     // the clients' language
    const QString speaking = Lang::getInstance()->getStrings(QStringLiteral("OnMicHandlerCommand_Speaking"), QStringLiteral("Alice"));
    const auto announced = [&](ClientProcess &process) {
        QStringList lines;
        for (const QJsonValue &line : process.state().value(QStringLiteral("notices")).toArray())
            lines << line.toString();
        return lines.filter(speaking);
    };
    for (ClientProcess *each : both)
        ASSERT_TRUE(testsupport::waitUntil([&] { return announced(*each).size() == 1; }, 10000))
            << qPrintable(announced(*each).join(QLatin1Char('\n')));
    // The presenter locks the room from his room settings.
    const QString settings = QStringLiteral("UIManageRoomWin");
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxRoomSettings")); }, 30000));
    ASSERT_TRUE(teacher.click(settings, 0, QStringLiteral("UIManageRoomWin_Lock")));
    const auto locked = [](const QJsonObject &state) {
        return inRoom(state) && state.value(QStringLiteral("room")).toObject().value(QStringLiteral("lock")).toDouble() == 1;
    };
    for (ClientProcess *each : both)
        ASSERT_TRUE(each->waitFor(locked)) << server().log().constData();
    ASSERT_TRUE(teacher.click(settings, 0, QStringLiteral("closeBox")));
    ASSERT_TRUE(waitUntilKept(QStringLiteral("1002"), [](const platform::Value &room) {
        return room.get(QStringLiteral("lock")).toNumber() == 1;
    }));

    QElapsedTimer sinceRestart;
    ASSERT_NO_FATAL_FAILURE(restartServer(both, sinceRestart));

    // Back within the tick, Alice too (the room password she gave still counts), in the locked
    // room; her camera in both speaker panels again, the page on both whiteboards.
    for (ClientProcess *each : both)
        EXPECT_TRUE(each->waitFor([&](const QJsonObject &state) {
            return locked(state) && listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
        }, leftOf(sinceRestart))) << qPrintable(QJsonDocument(each->state()).toJson(QJsonDocument::Compact)) << server().log().constData();
    EXPECT_FALSE(server().log().contains("room password not given")) << server().log().constData();
    for (ClientProcess *each : both) {
        EXPECT_TRUE(speakerShown(*each, leftOf(sinceRestart) + 10000))
            << qPrintable(each->state().value(QStringLiteral("account")).toString()) << "'s speaker panel";
        EXPECT_TRUE(boardRed(*each, leftOf(sinceRestart) + 10000))
            << qPrintable(each->state().value(QStringLiteral("account")).toString()) << "'s whiteboard";
        // Her floor, kept, is no news for anybody's chat.
        EXPECT_EQ(announced(*each).size(), 1) << qPrintable(announced(*each).join(QLatin1Char('\n')));
    }
    alice.grab().save(testsupport::picturesDir() + QStringLiteral("/RoomStateRestart-guarded-alice.png"));
}

// The participant in a cell of the stage (discussion mode) or of the wall: after the restart both
// clients show the same mode and her in the same cell.
TEST_P(RoomStateRestartE2eTest, TheParticipantIsBackInHerCellOnTheStage)
{
    ASSERT_NO_FATAL_FAILURE(participantBackInHerCell(false));
}

TEST_P(RoomStateRestartE2eTest, TheParticipantIsBackInHerCellOnTheWall)
{
    ASSERT_NO_FATAL_FAILURE(participantBackInHerCell(true));
}

// The server dies while she is in a cell of the wall, and every program ends with it. The server
// comes back with her cell; the presenter enters first, into a room where nobody else is, and
// she enters after him with a new login (a new stream name). His cell of hers plays her new
// stream within a few seconds, as a cell of somebody present at his entry would.
namespace {

// From her room view to her moving picture in his cell: his player's start delay (a second),
// her first key frame.
constexpr qint64 kRestoredCellLiveMs = 6000;

// How many pictures the client's cell of `account` showed since the last watchPlayback; none
// while no cell shows her.
std::optional<int> cellPictures(ClientProcess &client, const QString &account)
{
    const QJsonObject answer = client.request(QJsonObject{{QStringLiteral("op"), QStringLiteral("playback")}});
    for (const QJsonValue &view : answer.value(QStringLiteral("views")).toArray()) {
        const QJsonObject entry = view.toObject();
        if (entry.value(QStringLiteral("account")).toString() == account
            && entry.value(QStringLiteral("host")).toString() == QLatin1String("UIVideoListItem"))
            return entry.value(QStringLiteral("pictures")).toInt();
    }
    return std::nullopt;
}

} // namespace

TEST_P(RoomStateRestartE2eTest, HerKeptCellPlaysHerNewLoginWhenSheEntersAfterThePresenter)
{
    const QString her = QStringLiteral("alice");
    ASSERT_TRUE(startTeacherAndAlice());
    {
        ClientProcess &teacher = client(QStringLiteral("teacher"));
        ClientProcess &alice = client(her);
        ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state).size() == 2; }));
        ASSERT_TRUE(putOnWall(teacher, {&teacher, &alice}, QStringLiteral("vl4Box"), QStringLiteral("11")));
        for (ClientProcess *each : {&teacher, &alice})
            ASSERT_TRUE(each->waitFor([&](const QJsonObject &state) { return cellsOf(state).contains(her); }))
                << server().log().constData();
        ASSERT_TRUE(waitUntilKept(QStringLiteral("1001"), [](const platform::Value &room) {
            return room.get(QStringLiteral("cells")).items().size() == 1;
        }));
        server().kill();
        teacher.kill();
        alice.kill();
    }

    ASSERT_TRUE(startServer()) << server().log().constData();
    ClientProcess &teacher = startClient(QStringLiteral("teacher"));
    ASSERT_TRUE(teacher.waitInRoom()) << teacher.output().constData();
    qsizetype cell = -1;
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &state) {
        cell = cellsOf(state).indexOf(her);
        return state.value(QStringLiteral("roomMode")).toInt() == 2 && cell >= 0;
    })) << "the wall did not come back with her cell\n" << server().log().constData();

    ClientProcess &alice = startClient(her);
    ASSERT_TRUE(alice.waitInRoom()) << alice.output().constData();
    QElapsedTimer since;
    since.start();
    qint64 ms = -1;
    const bool live = testsupport::waitUntil([&] {
        const std::optional<int> pictures = cellPictures(teacher, her);
        if (!pictures)
            teacher.request(QJsonObject{{QStringLiteral("op"), QStringLiteral("watchPlayback")}});
        if (!pictures || *pictures < 3 || !showsTestPattern(teacher.grab(QStringLiteral("UIVideoListItem"), int(cell))))
            return false;
        ms = since.elapsed();
        return true;
    }, kBackInRoomMs);
    teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/RoomStateRestart-kept-cell-new-login-teacher.png"));
    std::printf("her picture in the presenter's kept cell %lld ms after her room view\n", static_cast<long long>(ms));
    ASSERT_TRUE(live) << "the presenter's cell never played her new login\n" << server().log().constData();
    EXPECT_LE(ms, kRestoredCellLiveMs);
    EXPECT_TRUE(alice.waitFor([&](const QJsonObject &state) { return cellsOf(state).indexOf(her) == cell; }));
}

// The wall of six cells, then of two, the participant ticked onto it; the server is killed and
// started again. The presenter unticks her in the wall's picker: her cell is freed on the server
// and on both clients, and the picker shows her unticked.
TEST_P(RoomStateRestartE2eTest, TheParticipantUntickedAfterARestartLeavesHerCellOnTheWall)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    const QList<ClientProcess *> both{&teacher, &alice};
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state).size() == 2; }));
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("vmBox")));
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIVideoLayoutMenu"), 0, QStringLiteral("vl6Box")));
    const auto wallOf = [](int cells) {
        return [cells](const QJsonObject &state) {
            return inRoom(state) && state.value(QStringLiteral("roomMode")).toInt() == 2 && cellsOf(state).size() == cells;
        };
    };
    for (ClientProcess *each : both)
        ASSERT_TRUE(each->waitFor(wallOf(6))) << server().log().constData();
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxLayout")));
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIVideoLayoutMenu"), 0, QStringLiteral("vl2Box")));
    for (ClientProcess *each : both)
        ASSERT_TRUE(each->waitFor(wallOf(2))) << server().log().constData();

    const QString picker = QStringLiteral("UIUsersListWin");
    const QString aliceRow = QStringLiteral("usersWinItem_11/cbID");
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxInvite")));
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return bool(teacher.click(picker, 0, aliceRow)); }));
    ASSERT_TRUE(teacher.click(picker, 0, QStringLiteral("closeBox")));
    const auto aliceInCell = [](bool shown) {
        return [shown](const QJsonObject &state) {
            return inRoom(state) && state.value(QStringLiteral("roomMode")).toInt() == 2
                   && cellsOf(state).contains(QStringLiteral("alice")) == shown;
        };
    };
    for (ClientProcess *each : both)
        ASSERT_TRUE(each->waitFor(aliceInCell(true))) << server().log().constData();
    ASSERT_TRUE(waitUntilKept(QStringLiteral("1001"), [](const platform::Value &room) {
        return room.get(QStringLiteral("cells")).items().size() == 1;
    }));

    QElapsedTimer sinceRestart;
    ASSERT_NO_FATAL_FAILURE(restartServer(both, sinceRestart));
    for (ClientProcess *each : both)
        ASSERT_TRUE(each->waitFor([&](const QJsonObject &state) { return aliceInCell(true)(state) && accounts(state).size() == 2; },
                                  leftOf(sinceRestart)))
            << qPrintable(QJsonDocument(each->state()).toJson(QJsonDocument::Compact)) << server().log().constData();

    // The picker opened after the return shows her ticked, as her cell is; the click unticks her.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxInvite")));
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return teacher.checked(picker, aliceRow) == std::optional<bool>(true); }))
        << "alice's row is not ticked in the wall's picker after the return";
    ASSERT_TRUE(teacher.click(picker, 0, aliceRow));
    ASSERT_TRUE(teacher.click(picker, 0, QStringLiteral("closeBox")));
    for (ClientProcess *each : both)
        EXPECT_TRUE(each->waitFor(aliceInCell(false)))
            << qPrintable(QJsonDocument(each->state()).toJson(QJsonDocument::Compact)) << server().log().constData();
}

// Both are on a wall of two cells when the server dies. Each client's own views and buttons
// follow the room data it comes back to: from a server that kept the room, the wall again, with
// the presenter's own cell showing his camera and the hands up as the cells have them; from one
// that lost the room, teaching mode, with his own camera in his teaching place and every hand
// button showing that no hand is up.
class ReturnFromTheWallE2eTest : public ProcessHarness, public ::testing::WithParamInterface<bool>
{
protected:
    ReturnFromTheWallE2eTest() { reconnectDivisor = kQuickReconnection; }
};

INSTANTIATE_TEST_SUITE_P(Server, ReturnFromTheWallE2eTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "KeptTheRoom" : "LostTheRoom"; });

TEST_P(ReturnFromTheWallE2eTest, TheOwnPictureAndTheHandButtonsFollowTheRoomDataAfterARestart)
{
    const bool keptTheRoom = GetParam();
    ASSERT_TRUE(startTeacherAndAlice());
    ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("zh_CN")));     // the clients' language
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state).size() == 2; }));
    ASSERT_TRUE(putOnWall(teacher, {&teacher, &alice}, QStringLiteral("vl2Box"), QStringLiteral("11")));
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxInvite")));
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) {
        return bool(teacher.click(QStringLiteral("UIUsersListWin"), 0, QStringLiteral("usersWinItem_1/cbID")));
    }));
    ASSERT_TRUE(teacher.click(QStringLiteral("UIUsersListWin"), 0, QStringLiteral("closeBox")));
    const auto bothOnTheWall = [](const QJsonObject &state) {
        const QJsonArray cells = state.value(QStringLiteral("cells")).toArray();
        return cells.contains(QStringLiteral("teacher")) && cells.contains(QStringLiteral("alice"));
    };
    for (ClientProcess *c : {&teacher, &alice})
        ASSERT_TRUE(c->waitFor(bothOnTheWall)) << server().log().constData();
    // A server that keeps the room has written both cells down before it dies.
    const QString kept = server().roomStateFile();
    if (keptTheRoom) {
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return keptRoomState(server()).get(QStringLiteral("rooms")).get(QStringLiteral("rooms")).get(QStringLiteral("1001"))
                       .get(QStringLiteral("cells")).items().size() == 2;
        }, 10000));
    }

    server().kill();
    for (ClientProcess *c : {&teacher, &alice})
        ASSERT_TRUE(c->waitFor([](const QJsonObject &state) { return !inRoom(state); }));
    // A server that lost the room: without the state it kept of it (its session keys stay).
    if (!keptTheRoom) {
        ASSERT_TRUE(!QFile::exists(kept) || QFile::remove(kept));
    }
    ASSERT_TRUE(startServer()) << server().log().constData();
    const int mode = keptTheRoom ? 2 : 0;
    for (ClientProcess *c : {&teacher, &alice})
        ASSERT_TRUE(c->waitFor([mode](const QJsonObject &state) {
            return inRoom(state) && state.value(QStringLiteral("roomMode")).toInt() == mode && accounts(state).size() == 2;
        }, kBackInRoomMs)) << server().log().constData();

    // His own camera where he shows on his client, and his live picture there on hers.
    for (ClientProcess *c : {&teacher, &alice}) {
        const QString account = c->state().value(QStringLiteral("account")).toString();
        const auto hisPlace = [&] {
            if (!keptTheRoom)
                return c->grab(QStringLiteral("UIVideo"), 0);
            const QJsonArray cells = c->state().value(QStringLiteral("cells")).toArray();
            const int index = int(cells.toVariantList().indexOf(QStringLiteral("teacher")));
            return index < 0 ? QImage() : c->grab(QStringLiteral("UIVideoListItem"), index);
        };
        EXPECT_TRUE(testsupport::waitUntil([&] { return showsTestPattern(hisPlace()); }, 10000))
            << qPrintable(account) << ": no picture of the presenter in his place";
        c->grab().save(testsupport::picturesDir()
                       + QStringLiteral("/ServerRestart-from-the-wall-%1-%2.png").arg(keptTheRoom ? "kept" : "lost", account));
    }
    // On the wall a hand is up for a cell (its button lowers it); in teaching mode nobody's is.
    const QString button = keptTheRoom ? QStringLiteral("boxHand/label") : QStringLiteral("boxHand1/label");
    const QString shown = Lang::getInstance()->getStrings(keptTheRoom ? QStringLiteral("UIRoom_Mute") : QStringLiteral("UIRoom_Hands"), {});
    for (ClientProcess *c : {&teacher, &alice})
        EXPECT_TRUE(testsupport::waitUntil([&] { return c->text(QStringLiteral("UIRight"), button) == shown; }, 10000))
            << qPrintable(c->state().value(QStringLiteral("account")).toString()) << "'s hand button: "
            << qPrintable(c->text(QStringLiteral("UIRight"), button));
}
