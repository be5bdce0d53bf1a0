// The client on a real X server with two monitors side by side (scripts/two-screens: Xorg's
// dummy driver, 1600x1000 beside 800x600, two RandR outputs that Qt takes as two screens). The
// window is moved across them through the X server, as a window manager moves a dragged window.
#include "DummyXServer.h"
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

namespace {

using TwoMonitorsE2eTest = ProcessHarness;

} // namespace

// Moved onto the second monitor, narrower than the room's least width (883 pixels), the window
// takes that monitor's least size, so that it can lie whole on it; back on the first monitor
// the room's own least size holds again.
TEST_F(TwoMonitorsE2eTest, TheWindowsLeastSizeFollowsTheMonitorItIsMovedOnto)
{
    DummyXServer x;
    const QString why = x.start();
    if (!why.isEmpty() && geteuid() != 0)
        GTEST_SKIP() << "Xorg runs only as root here: " << qPrintable(why);
    ASSERT_TRUE(why.isEmpty()) << qPrintable(why);
    ASSERT_TRUE(startServer());
    QProcessEnvironment onX;
    onX.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    onX.insert(QStringLiteral("DISPLAY"), x.display());
    ClientProcess &teacher = startClientWithLink(
        QStringLiteral("teacher"), QStringLiteral("classroom://enter?roomID=1001&account=teacher&password=teacher-pass"), {}, onX);
    ASSERT_TRUE(teacher.waitInRoom()) << teacher.output().constData();
    const auto window = [&] { return teacher.state().value(QStringLiteral("window")).toObject(); };
    const auto on = [&](const char *screen, int minWidth, int minHeight) {
        return teacher.waitFor([&](const QJsonObject &state) {
            const QJsonObject w = state.value(QStringLiteral("window")).toObject();
            return w.value(QStringLiteral("screen")).toString() == QLatin1String(screen)
                   && w.value(QStringLiteral("minWidth")).toInt() == minWidth && w.value(QStringLiteral("minHeight")).toInt() == minHeight;
        }, 10000);
    };
    EXPECT_TRUE(on("DUMMY0", 883, 575)) << qPrintable(QJsonDocument(window()).toJson());
    const QString id = x.windowOf(teacher.processId());
    ASSERT_FALSE(id.isEmpty()) << "no window of the client on " << qPrintable(x.display());

    // Onto the 800x600 monitor: its least size is the start-up's there (800 - 8 by 600 - 20,
    // the height no less than the room's 575), and the window can be made that small.
    x.xdotool({QStringLiteral("windowmove"), id, QStringLiteral("1600"), QStringLiteral("0")});
    EXPECT_TRUE(on("DUMMY1", 792, 575)) << qPrintable(QJsonDocument(window()).toJson());
    x.xdotool({QStringLiteral("windowsize"), id, QStringLiteral("792"), QStringLiteral("580")});
    EXPECT_TRUE(teacher.waitFor([&](const QJsonObject &state) {
        const QJsonObject w = state.value(QStringLiteral("window")).toObject();
        return w.value(QStringLiteral("width")).toInt() == 792 && w.value(QStringLiteral("x")).toInt() + 792 <= 2400;
    }, 10000)) << qPrintable(QJsonDocument(window()).toJson());
    teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/TwoMonitors-second.png"));

    // Back onto the wide monitor: the room's own least size again.
    x.xdotool({QStringLiteral("windowmove"), id, QStringLiteral("100"), QStringLiteral("0")});
    EXPECT_TRUE(on("DUMMY0", 883, 575)) << qPrintable(QJsonDocument(window()).toJson());
}
