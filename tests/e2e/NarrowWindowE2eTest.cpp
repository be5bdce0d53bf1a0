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

// A tip that the pointer brings up by resting on a control is in front of the tool window: the
// first Escape closes the tip alone, the second the tool window. The pointer rests there and the
// keys are pressed through the window system, as a user's hand does it.
TEST_F(NarrowWindowE2eTest, TheFirstEscapeClosesATipShownByHoveringAndTheSecondTheToolWindow)
{
    ASSERT_TRUE(startServer());
    ClientProcess &teacher = startClient(QStringLiteral("teacher"), QStringLiteral("1001"), {}, QSize(800, 600));
    ASSERT_TRUE(teacher.waitInRoom()) << teacher.output().constData();
    struct Case {
        const char *name;
        const char *opener;      // the right-hand panel's entry that opens the tool window
        const char *window;
        const char *control;     // a control of the tool window with a tip
    } const cases[] = {
        {"device settings", "boxSettings", "UISettingWin", "qHSlider"},
        {"room settings", "boxRoomSettings", "UIManageRoomWin", "UIManageRoomWin_ListenFlagCell"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(teacher.onceReachable([&] { return teacher.click(QStringLiteral("UIRight"), 0, QLatin1String(c.opener)); }));
        ASSERT_TRUE(teacher.onceReachable([&] { return teacher.hover(QLatin1String(c.window), 0, QLatin1String(c.control)); }));
        // Qt shows the tip once the pointer has rested a moment.
        ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return teacher.shows(QStringLiteral("UIToolTip")); }, 10000));
        teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/NarrowWindow-tip-%1.png").arg(QLatin1String(c.window)));
        ASSERT_TRUE(teacher.press(QStringLiteral("Escape")));
        EXPECT_FALSE(teacher.shows(QStringLiteral("UIToolTip")));
        EXPECT_TRUE(teacher.shows(QLatin1String(c.window))) << "the first Escape went past the tip";
        ASSERT_TRUE(teacher.press(QStringLiteral("Escape")));
        EXPECT_TRUE(teacher.waitFor([&](const QJsonObject &) { return !teacher.shows(QLatin1String(c.window)); }, 5000));
    }
}
