// The client on a real X server with two monitors side by side (scripts/two-screens: Xorg's
// dummy driver, 1600x1000 beside 800x600, two RandR outputs that Qt takes as two screens). The
// window is moved across them through the X server, as a window manager moves a dragged window.
#include "DummyXServer.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

class TwoMonitorsE2eTest : public XServerHarness
{
protected:
    // The teacher's window in the room, taken out of its maximised state and sized `size` (as a
    // window manager does it): its X window, empty where any step failed.
    QString restoredTeacherWindow(ClientProcess &teacher, QSize size)
    {
        if (!teacher.waitInRoom())
            return {};
        const QString id = x.windowOf(teacher.processId());
        if (id.isEmpty())
            return {};
        x.restoreFromMaximised(id);
        x.xdotool({QStringLiteral("windowsize"), id, QString::number(size.width()), QString::number(size.height())});
        const bool sized = teacher.waitFor([&](const QJsonObject &state) {
            const QJsonObject w = state.value(QStringLiteral("window")).toObject();
            return !w.value(QStringLiteral("maximized")).toBool(true) && w.value(QStringLiteral("width")).toInt() == size.width();
        }, 10000);
        return sized ? id : QString();
    }
};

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
    const auto window = [&] { return teacher.state().value(QStringLiteral("window")).toObject(); };
    const QString id = restoredTeacherWindow(teacher, QSize(1300, 700));
    ASSERT_FALSE(id.isEmpty()) << teacher.output().constData() << qPrintable(QJsonDocument(window()).toJson());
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

// A window spread over both monitors, its Apps entry at the first monitor's right edge: each
// tool window and the Apps menu open whole on one monitor, never across their edge, the menu
// under its entry; the whiteboard's zoom list, its box 30 pixels above the small monitor's
// bottom in a part of the room lower than the list, opens on that monitor over its box, and a
// file's menu opens at the pointer of the right click on its row.
TEST_F(TwoMonitorsE2eTest, PopUpsOfAWindowAcrossTheMonitorsLieWholeOnOneBesideWhatOpenedThem)
{
    ClientProcess &teacher = startClientOnX(QStringLiteral("teacher"));
    const auto window = [&] { return teacher.state().value(QStringLiteral("window")).toObject(); };
    const QString id = restoredTeacherWindow(teacher, QSize(1200, 900));
    ASSERT_FALSE(id.isEmpty()) << teacher.output().constData() << qPrintable(QJsonDocument(window()).toJson());
    const QRect first(0, 0, 1600, 1000), second(1600, 0, 800, 600);
    const auto onOne = [&](const QRect &r) { return first.contains(r) || second.contains(r); };
    const auto describe = [](const QRect &r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
    };
    // Moves the window so that `child` of `widget` lies at `to` (its top-left corner).
    const auto bring = [&](const QString &widget, const QString &child, QPoint to) {
        const std::optional<QRect> now = teacher.geometry(widget, child);
        if (!now)
            return false;
        const QJsonObject w = window();
        const QPoint place = to - (now->topLeft() - QPoint(w.value(QStringLiteral("x")).toInt(), w.value(QStringLiteral("y")).toInt()));
        x.xdotool({QStringLiteral("windowmove"), id, QString::number(place.x()), QString::number(place.y())});
        return teacher.waitFor([&](const QJsonObject &) {
            const std::optional<QRect> moved = teacher.geometry(widget, child);
            return moved && moved->topLeft() == to;
        }, 10000);
    };
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return teacher.geometry(QStringLiteral("UIRoom"), QStringLiteral("naviEntry4")).has_value(); }, 10000));
    ASSERT_TRUE(bring(QStringLiteral("UIRoom"), QStringLiteral("naviEntry4"), QPoint(1560, 70)))
        << qPrintable(QJsonDocument(window()).toJson());
    // The keyboard to the window, as a window manager gives it to the window clicked (Escape
    // closes each pop-up in turn).
    x.xdotool({QStringLiteral("windowfocus"), id});
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) {
        return state.value(QStringLiteral("window")).toObject().value(QStringLiteral("active")).toBool();
    }, 10000));

    struct Opening { const char *opener, *window; };
    for (const Opening o : {Opening{"boxRoomSettings", "UIManageRoomWin"}, Opening{"boxSettings", "UISettingWin"},
                            Opening{"boxShareFile", "UIShareFileWin"}}) {
        SCOPED_TRACE(o.window);
        ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIRight"), 0, QString::fromLatin1(o.opener)));
        std::optional<QRect> shown;
        ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return (shown = teacher.geometry(QString::fromLatin1(o.window))).has_value(); }, 10000));
        EXPECT_TRUE(onOne(*shown)) << describe(*shown);
        ASSERT_TRUE(teacher.press(QStringLiteral("Escape")));
        ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return !teacher.geometry(QString::fromLatin1(o.window)); }, 10000));
    }
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIRoom"), 0, QStringLiteral("naviEntry4")));
    std::optional<QRect> menu;
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return (menu = teacher.geometry(QStringLiteral("UIAppMenu"))).has_value(); }, 10000));
    const std::optional<QRect> entry = teacher.geometry(QStringLiteral("UIRoom"), QStringLiteral("naviEntry4"));
    ASSERT_TRUE(entry);
    EXPECT_TRUE(onOne(*menu)) << describe(*menu);
    EXPECT_EQ(menu->top(), entry->bottom() + 1) << describe(*menu) << " under " << describe(*entry);
    EXPECT_TRUE(menu->left() <= entry->right() && menu->right() >= entry->left()) << describe(*menu) << " beside " << describe(*entry);
    ASSERT_TRUE(teacher.press(QStringLiteral("Escape")));

    // The file's menu at the pointer of the right click on its row.
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")));
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("publicHeader")));
    std::optional<QRect> row;
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return (row = teacher.geometry(QStringLiteral("UIShareFileListItem"))).has_value(); }, 10000));
    ASSERT_TRUE(teacher.secondaryClick(QStringLiteral("UIShareFileListItem")));
    std::optional<QRect> fileMenu;
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return (fileMenu = teacher.geometry(QStringLiteral("UIShareFileMenu"))).has_value(); }, 10000));
    EXPECT_TRUE(onOne(*fileMenu)) << describe(*fileMenu);
    EXPECT_TRUE(QRect(fileMenu->topLeft() - QPoint(1, 1), QSize(3, 3)).contains(row->center()))
        << describe(*fileMenu) << " for a click at the middle of " << describe(*row);
    ASSERT_TRUE(teacher.press(QStringLiteral("Escape")));

    // The zoom box 30 pixels above the small monitor's bottom, the room 165 pixels tall there.
    x.xdotool({QStringLiteral("windowsize"), id, QStringLiteral("1200"), QStringLiteral("575")});
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &state) {
        return state.value(QStringLiteral("window")).toObject().value(QStringLiteral("height")).toInt() == 575;
    }, 10000)) << qPrintable(QJsonDocument(window()).toJson());
    const QString navigator = QStringLiteral("UITabNavigator");
    std::optional<QRect> box = teacher.geometry(navigator, QStringLiteral("sBox"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(bring(navigator, QStringLiteral("sBox"), QPoint(1700, 600 - 30 - box->height())))
        << qPrintable(QJsonDocument(window()).toJson());
    box = teacher.geometry(navigator, QStringLiteral("sBox"));
    ASSERT_TRUE(teacher.clickOnceReachable(navigator, 0, QStringLiteral("sBox")));
    std::optional<QRect> list;
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return (list = teacher.geometry(QStringLiteral("UIWBScaleMenu"))).has_value(); }, 10000));
    teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/TwoMonitors-zoom-list-low.png"));
    EXPECT_TRUE(second.contains(*list)) << describe(*list);
    EXPECT_EQ(list->x(), box->x()) << describe(*list) << " from " << describe(*box);
}
