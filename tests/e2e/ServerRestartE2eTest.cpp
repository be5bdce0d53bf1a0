// The development server dies in the middle of a class (SIGKILL, no goodbye to anybody) and is
// started again on the same ports: both client processes come back into the room by
// themselves, list each other again, chat on, and the presenter's camera plays again.
#include "ProcessHarness.h"

#include <QElapsedTimer>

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
