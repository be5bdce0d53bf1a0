// The client on a real X server with two monitors side by side (scripts/two-screens: Xorg's
// dummy driver, 1600x1000 beside 800x600, two RandR outputs that Qt takes as two screens). The
// window is moved across them through the X server, as a window manager moves a dragged window.
#include "DummyXServer.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using TwoMonitorsE2eTest = XServerHarness;

} // namespace

// Moved onto the second monitor, narrower than the room's least width (883 pixels), the window
// takes that monitor's least size, so that it can lie whole on it; back on the first monitor
// the room's own least size holds again.
TEST_F(TwoMonitorsE2eTest, TheWindowsLeastSizeFollowsTheMonitorItIsMovedOnto)
{
    ClientProcess &teacher = startClientOnX(QStringLiteral("teacher"));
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

// A monitor that is unplugged takes no window with it: a window maximised on it comes back
// maximised, filling the remaining monitor, and a window spread over both monitors moves to lie
// whole on the one that stays. (No window manager runs here: the test changes the window's
// maximised state as one does, through its _NET_WM_STATE.)
TEST_F(TwoMonitorsE2eTest, AWindowWhoseMonitorIsUnpluggedLandsWholeOnTheOtherAsItWas)
{
    ClientProcess &alice = startClientOnX(QStringLiteral("alice"));
    ASSERT_TRUE(alice.waitInRoom()) << alice.output().constData();
    const auto window = [&] { return alice.state().value(QStringLiteral("window")).toObject(); };
    const QString id = x.windowOf(alice.processId());
    ASSERT_FALSE(id.isEmpty()) << "no window of the client on " << qPrintable(x.display());
    const QStringList unplug{QStringLiteral("--output"), QStringLiteral("DUMMY1"), QStringLiteral("--off")};
    const QStringList plugIn{QStringLiteral("--output"), QStringLiteral("DUMMY1"), QStringLiteral("--mode"), QStringLiteral("800x600"),
                             QStringLiteral("--pos"), QStringLiteral("1600x0")};
    // Whole on the 1600x1000 monitor, maximised or not.
    const auto wholeOnFirst = [&](bool maximised) {
        return alice.waitFor([&](const QJsonObject &state) {
            const QJsonObject w = state.value(QStringLiteral("window")).toObject();
            const int left = w.value(QStringLiteral("x")).toInt(), top = w.value(QStringLiteral("y")).toInt();
            return w.value(QStringLiteral("screen")).toString() == QLatin1String("DUMMY0")
                   && w.value(QStringLiteral("maximized")).toBool() == maximised && left >= 0 && top >= 0
                   && left + w.value(QStringLiteral("width")).toInt() <= 1600 && top + w.value(QStringLiteral("height")).toInt() <= 1000;
        }, 10000);
    };

    // Maximised (as the room enters) on the 800x600 monitor, which is then unplugged.
    ASSERT_TRUE(window().value(QStringLiteral("maximized")).toBool()) << qPrintable(QJsonDocument(window()).toJson());
    x.xdotool({QStringLiteral("windowmove"), id, QStringLiteral("1600"), QStringLiteral("0")});
    x.xdotool({QStringLiteral("windowsize"), id, QStringLiteral("800"), QStringLiteral("600")});
    ASSERT_TRUE(alice.waitFor([&](const QJsonObject &state) {
        return state.value(QStringLiteral("window")).toObject().value(QStringLiteral("screen")).toString() == QLatin1String("DUMMY1");
    }, 10000)) << qPrintable(QJsonDocument(window()).toJson());
    x.xrandr(unplug);
    EXPECT_TRUE(wholeOnFirst(true)) << qPrintable(QJsonDocument(window()).toJson());
    EXPECT_GE(window().value(QStringLiteral("width")).toInt(), 1500) << "a maximised window fills the monitor";
    alice.grab().save(testsupport::picturesDir() + QStringLiteral("/TwoMonitors-maximised-after-unplug.png"));

    // Back in; the window made normal and spread over both monitors; unplugged again.
    x.xrandr(plugIn);
    ASSERT_TRUE(alice.waitFor([&](const QJsonObject &) { return x.xrandr({}).contains(QStringLiteral("DUMMY1 connected 800x600")); }, 10000));
    x.restoreFromMaximised(id);
    ASSERT_TRUE(alice.waitFor([&](const QJsonObject &state) {
        return !state.value(QStringLiteral("window")).toObject().value(QStringLiteral("maximized")).toBool(true);
    }, 10000)) << qPrintable(QJsonDocument(window()).toJson());
    x.xdotool({QStringLiteral("windowsize"), id, QStringLiteral("1300"), QStringLiteral("700")});
    x.xdotool({QStringLiteral("windowmove"), id, QStringLiteral("1000"), QStringLiteral("100")});
    ASSERT_TRUE(alice.waitFor([&](const QJsonObject &state) {
        const QJsonObject w = state.value(QStringLiteral("window")).toObject();
        return w.value(QStringLiteral("x")).toInt() == 1000 && w.value(QStringLiteral("width")).toInt() == 1300;
    }, 10000)) << qPrintable(QJsonDocument(window()).toJson());
    x.xrandr(unplug);
    EXPECT_TRUE(wholeOnFirst(false)) << qPrintable(QJsonDocument(window()).toJson());
    const QJsonObject after = window();
    EXPECT_EQ(after.value(QStringLiteral("width")).toInt(), 1300) << "it fits: only moved";
    EXPECT_EQ(after.value(QStringLiteral("y")).toInt(), 100);
}

// A whiteboard list opened from its box near the small monitor's bottom, the window spread over
// both monitors: it opens next to its box (above it, where there is no room below), whole on
// that monitor, not moved onto the other one.
TEST_F(TwoMonitorsE2eTest, AWhiteboardListNearTheSmallMonitorsBottomOpensNextToItsBox)
{
    ClientProcess &teacher = startClientOnX(QStringLiteral("teacher"));
    ASSERT_TRUE(teacher.waitInRoom()) << teacher.output().constData();
    const auto window = [&] { return teacher.state().value(QStringLiteral("window")).toObject(); };
    const QString id = x.windowOf(teacher.processId());
    ASSERT_FALSE(id.isEmpty()) << "no window of the client on " << qPrintable(x.display());
    x.restoreFromMaximised(id);
    x.xdotool({QStringLiteral("windowsize"), id, QStringLiteral("1300"), QStringLiteral("700")});
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &state) {
        const QJsonObject w = state.value(QStringLiteral("window")).toObject();
        return !w.value(QStringLiteral("maximized")).toBool(true) && w.value(QStringLiteral("width")).toInt() == 1300;
    }, 10000)) << qPrintable(QJsonDocument(window()).toJson());
    const QString navigator = QStringLiteral("UITabNavigator");
    const QString scaleBox = QStringLiteral("bBox");     // the line thickness
    std::optional<QRect> box;
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return (box = teacher.geometry(navigator, scaleBox)).has_value(); }, 10000));
    // The box 40 pixels above the small monitor's bottom, 100 into it.
    const QJsonObject w = window();
    const QPoint offset = box->topLeft() - QPoint(w.value(QStringLiteral("x")).toInt(), w.value(QStringLiteral("y")).toInt());
    const QPoint place = QPoint(1700, 600 - 40 - box->height()) - offset;
    x.xdotool({QStringLiteral("windowmove"), id, QString::number(place.x()), QString::number(place.y())});
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) {
        box = teacher.geometry(navigator, scaleBox);
        return box && box->x() == 1700;
    }, 10000)) << qPrintable(QJsonDocument(window()).toJson());

    ASSERT_TRUE(teacher.clickOnceReachable(navigator, 0, scaleBox));
    std::optional<QRect> list;
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return (list = teacher.geometry(QStringLiteral("UIWBLineThicknessMenu"))).has_value(); },
                                10000));
    teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/TwoMonitors-whiteboard-list-low.png"));
    const QRect small(1600, 0, 800, 600);
    EXPECT_TRUE(small.contains(*list)) << list->x() << "," << list->y() << " " << list->width() << "x" << list->height();
    EXPECT_EQ(list->x(), box->x());
    EXPECT_EQ(list->bottom(), box->top()) << "standing on its box, covering its top row";
}
