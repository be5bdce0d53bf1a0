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
