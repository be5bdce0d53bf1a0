// Client processes coming back to the development server's room, or kept out of it: the members
// of a locked room return after their connections broke while a newcomer is refused; a frozen
// client is dropped and the others see it leave; a second login of one account sends the first
// client out with the repeated-login text for good.
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include <csignal>

namespace {

bool shownInRoom(const QJsonObject &state)
{
    return state.value(QStringLiteral("inRoom")).toBool();
}

// The shown reason of the connection-error view (null while it is not shown).
QString connectErrorReason(ClientProcess &client)
{
    return client.text(QStringLiteral("UIConnectError"), QStringLiteral("reasonLine"));
}

int timesLogged(const QByteArray &log, const char *text)
{
    return int(log.count(text));
}

} // namespace

using LockedRoomE2eTest = InBothRelays<ProcessHarness>;
INSTANTIATE_IN_BOTH_RELAYS(LockedRoomE2eTest);

TEST_P(LockedRoomE2eTest, ItsMembersComeBackAfterLostConnectionsAndANewcomerIsRefused)
{
    reconnectDivisor = kQuickReconnection;
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxRoomSettings")));
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIManageRoomWin"), 0, QStringLiteral("UIManageRoomWin_Lock")));
    const auto locked = [](const QJsonObject &state) {
        return state.value(QStringLiteral("room")).toObject().value(QStringLiteral("lock")).toDouble() == 1;
    };
    ASSERT_TRUE(alice.waitFor(locked)) << server().log().constData();

    // Both lose every connection at once, as on a broken network, and come back by themselves.
    EXPECT_GT(server().dropConnections(QStringLiteral("teacher")), 0);
    EXPECT_GT(server().dropConnections(QStringLiteral("alice")), 0);
    for (ClientProcess *c : {&teacher, &alice})
        ASSERT_TRUE(c->waitFor([](const QJsonObject &state) { return !shownInRoom(state); }, 10000));
    const QStringList both{QStringLiteral("teacher"), QStringLiteral("alice")};
    for (ClientProcess *c : {&teacher, &alice})
        EXPECT_TRUE(c->waitFor([&](const QJsonObject &state) { return shownInRoom(state) && listsExactly(state, both) && locked(state); }, 60000))
            << c->state().value(QStringLiteral("account")).toString().toStdString() << ": " << c->output().constData()
            << server().log().constData();
    EXPECT_TRUE(connectErrorReason(teacher).isNull());
    EXPECT_TRUE(connectErrorReason(alice).isNull());

    // Carol was not in the room: the lock keeps her out.
    ClientProcess &carol = startClient(QStringLiteral("carol"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !connectErrorReason(carol).isNull(); }, 30000)) << carol.output().constData();
    carol.grab().save(testsupport::picturesDir() + QStringLiteral("/LockedRoomE2e-newcomer.png"));
    EXPECT_EQ(timesLogged(server().log(), "connect of carol to room 1001 refused: room locked"), 1);
    EXPECT_TRUE(listsExactly(teacher.state(), both));
}

using SilentClientE2eTest = ProcessHarness;

TEST_F(SilentClientE2eTest, AFrozenClientIsDroppedAndTheOthersSeeItLeave)
{
    // The room run's times: short enough that the drop comes within seconds, long enough that
    // no live client on a loaded machine misses a ping.
    pingAfterMs = 2000;
    pingTimeoutMs = 3000;
    reconnectDivisor = kQuickReconnection;
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    const QStringList both{QStringLiteral("teacher"), QStringLiteral("alice")};
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &state) { return listsExactly(state, both); }));

    // Alice's program freezes: it takes nothing from the network and answers no ping.
    const pid_t frozen = pid_t(alice.processId());
    ASSERT_EQ(::kill(frozen, SIGSTOP), 0);
    struct Thaw
    {
        pid_t pid;
        ~Thaw() { ::kill(pid, SIGCONT); }
    } thaw{frozen};
    EXPECT_TRUE(teacher.waitFor([](const QJsonObject &state) { return listsExactly(state, {QStringLiteral("teacher")}); }, 30000))
        << server().log().constData();
    EXPECT_GE(timesLogged(server().log(), "connection of alice dropped: no answer to a ping"), 1);

    // Thawed, she finds her connection gone and comes back.
    ASSERT_EQ(::kill(frozen, SIGCONT), 0);
    EXPECT_TRUE(teacher.waitFor([&](const QJsonObject &state) { return listsExactly(state, both); }, 60000))
        << alice.output().constData() << server().log().constData();
    EXPECT_TRUE(alice.waitFor([&](const QJsonObject &state) { return shownInRoom(state) && listsExactly(state, both); }, 30000));
}

using RepeatLoginE2eTest = ProcessHarness;

TEST_F(RepeatLoginE2eTest, ASecondLoginSendsTheFirstClientOutForGood)
{
    // Its tick would bring the first client back: the quick one tries often in a short wait.
    reconnectDivisor = kQuickReconnection;
    ASSERT_TRUE(startServer());
    ClientProcess &teacher = startClient(QStringLiteral("teacher"));
    ClientProcess &first = startClient(QStringLiteral("alice"), QStringLiteral("1001"), {QStringLiteral("--lang"), QStringLiteral("en_US")});
    ASSERT_TRUE(teacher.waitInRoom()) << teacher.output().constData();
    ASSERT_TRUE(first.waitInRoom()) << first.output().constData();
    const QStringList both{QStringLiteral("teacher"), QStringLiteral("alice")};

    // The same account from another program, in a profile of its own.
    ClientProcess &second = startClientWithLink(QStringLiteral("alice-elsewhere"),
                                                QStringLiteral("classroom://enter?roomID=1001&account=alice&password=alice-pass"));
    ASSERT_TRUE(second.waitInRoom()) << second.output().constData();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !connectErrorReason(first).isNull(); }, 30000)) << first.output().constData();
    EXPECT_EQ(connectErrorReason(first), QStringLiteral("Your account has signed in somewhere else."));
    first.grab().save(testsupport::picturesDir() + QStringLiteral("/RepeatLoginE2e-first.png"));

    // Past three of the first client's reconnection ticks: it stays out, the second stays in,
    // and every list holds Alice once.
    const auto settled = [&] {
        return !shownInRoom(first.state()) && !connectErrorReason(first).isNull() && shownInRoom(second.state())
               && listsExactly(second.state(), both) && listsExactly(teacher.state(), both);
    };
    ASSERT_TRUE(testsupport::waitUntil(settled, 30000)) << server().log().constData();
    EXPECT_FALSE(testsupport::waitUntil([&] { return !settled(); }, 3 * kQuickChatTickMs + 1000)) << server().log().constData();
    EXPECT_EQ(timesLogged(server().log(), ": alice joined as client"), 2) << server().log().constData();
}
