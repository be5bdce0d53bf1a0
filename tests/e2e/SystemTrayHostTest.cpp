// The desktop's tray as the program's tray host sees it on a real X server (scripts/two-screens)
// whose tray the test plays, in a program of its own that shows no window, so that nothing else
// of it reaches the X server: a tray that comes is told, and one that goes is seen gone at once
// and told, however soon after it was looked for, each time.
#include "DummyXServer.h"
#include "TrayStandIn.h"

#include "platform/device/SystemTrayHost.h"
#include "support/ChildRun.h"
#include "support/WaitUntil.h"

#include <QGuiApplication>
#include <QSignalSpy>

using platform::device::SystemTrayHost;
using platform::device::TrayHost;
using testsupport::waitUntil;

TEST(SystemTrayHostOnX, ChildProgram)
{
    if (qEnvironmentVariableIsEmpty("CLASSROOM_TRAY_HOST_CHILD"))
        GTEST_SKIP() << "run by ATrayIsToldAndSeenGoneHoweverSoonItGoes";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    SystemTrayHost host;
    QSignalSpy changes(&host, &TrayHost::changed);
    TrayStandIn tray(qEnvironmentVariable("DISPLAY"));
    EXPECT_FALSE(host.available());
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(tray.start());
        // Told by the manager's announcement, before anybody asks.
        ASSERT_TRUE(waitUntil([&] { return changes.size() == 2 * round - 1; })) << "round " << round;
        EXPECT_TRUE(host.available()) << "round " << round;
        tray.stop();
        if (round % 2) {
            // Asked at once: gone, and told once.
            EXPECT_FALSE(host.available()) << "round " << round;
            EXPECT_TRUE(waitUntil([&] { return changes.size() == 2 * round; })) << "round " << round;
        } else {
            // Told by the owner's end, before anybody asks.
            ASSERT_TRUE(waitUntil([&] { return changes.size() == 2 * round; })) << "round " << round;
            EXPECT_FALSE(host.available()) << "round " << round;
        }
    }
    EXPECT_EQ(changes.size(), 6);
}

TEST(SystemTrayHostOnX, ATrayIsToldAndSeenGoneHoweverSoonItGoes)
{
    DummyXServer x;
    const QString why = x.start();
    if (DummyXServer::notForThisMachine(why))
        GTEST_SKIP() << "Xorg runs only as root here: " << qPrintable(why);
    ASSERT_TRUE(why.isEmpty()) << qPrintable(why);
    EXPECT_TRUE(testsupport::endedCleanly(testsupport::runChildTest(
        QStringLiteral("SystemTrayHostOnX.ChildProgram"), QStringLiteral("CLASSROOM_TRAY_HOST_CHILD"), 60000, x.clientEnvironment())));
}
