// A client on a small screen: the room has no room for the applications entry of its navigation
// bar and hides it, so no user can open the applications menu there (the test hook refuses the
// click and says why), while the other entries and the mode row stay in reach.
#include "ProcessHarness.h"

#include "support/Pictures.h"

using NarrowWindowE2eTest = ProcessHarness;

TEST_F(NarrowWindowE2eTest, TheApplicationsEntryIsHiddenOnASmallScreenAndTheRestStaysInReach)
{
    ASSERT_TRUE(startServer());
    ClientProcess &teacher = startClient(QStringLiteral("teacher"), QStringLiteral("1001"), {}, QSize(800, 600));
    ASSERT_TRUE(teacher.waitInRoom()) << teacher.output().constData();
    ASSERT_TRUE(teacher.onceReachable([&] { return teacher.hover(QStringLiteral("UIRoom"), 0, QStringLiteral("naviEntry0")); }));

    const HookAnswer applications = teacher.click(QStringLiteral("UIRoom"), 0, QStringLiteral("naviEntry4"));
    EXPECT_FALSE(applications);
    EXPECT_EQ(applications.why().toStdString(), "hidden (naviEntry4)");
    EXPECT_TRUE(teacher.text(QStringLiteral("UIAppMenu"), QStringLiteral("poArea")).isNull());
    for (const char *button : {"tBox", "dmButton", "vmBox"})
        EXPECT_TRUE(teacher.hover(QStringLiteral("UIRight"), 0, QLatin1String(button))) << button;
    teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/NarrowWindow-teacher.png"));
}
