#include "FrameRunAction.h"

#include "ClientProcess.h"
#include "FrameRunChecker.h"
#include "FrameRunModel.h"
#include "FrameRunTexts.h"
#include "FrameRunWorld.h"

#include <QJsonArray>

namespace framerun {
namespace {

const QString kSettings = QStringLiteral("UIManageRoomWin");
const QString kNavigator = QStringLiteral("UITabNavigator");
const QString kFiles = QStringLiteral("UIShareFileWin");
const QString kLayoutMenu = QStringLiteral("UIVideoLayoutMenu");
const QString kTip = QStringLiteral("UIToolTip");

QString mark(bool ticked)
{
    return ticked ? QStringLiteral("ticked") : QStringLiteral("unticked");
}

QRect around(const QPoint &point)
{
    return QRect(point - QPoint(1, 1), QSize(3, 3));
}

// A check box of the room settings window ticked or unticked: the window opened, the box showing
// what the program keeps (`stored`), clicked to `ticked`, and the window closed again.
QStringList switchInRoomSettings(ClientProcess &client, const QString &box, const QString &check, bool stored, bool ticked)
{
    if (QStringList no = openFrom(client, QStringLiteral("UIRight/boxRoomSettings"), kSettings); !no.isEmpty())
        return no;
    std::optional<bool> shown;
    client.waitFor([&](const QJsonObject &) { return (shown = client.checked(kSettings, box)).has_value(); }, 10000);
    QStringList failures;
    if (!shown)
        return couldNotAct(QStringLiteral("%1 is not shown in the room settings").arg(box));
    if (*shown != stored)
        failures << QStringLiteral("%1: the box shows %2, the choice kept is %3").arg(check, mark(*shown), mark(stored));
    if (*shown != ticked) {
        if (QStringList no = refused(box, client.clickOnceReachable(kSettings, 0, box, 10000)); !no.isEmpty())
            return no;
        if (!client.waitFor([&](const QJsonObject &) { return client.checked(kSettings, box) == ticked; }, 5000))
            failures << QStringLiteral("%1: the box stays %2 after a click").arg(check, mark(!ticked));
    }
    closeAgain(client, kSettings, false);
    return FrameRunChecker::signedFailures(failures);
}

// The layouts of the stage's menu and the wall's the run picks from (their first rows).
struct LayoutMenu
{
    const char *button;     // on the mode row
    int mode;               // the room's mode its layouts belong to
    const char *layoutField;
    const char *home;       // what takes the room back to teaching in that mode
    const char *layouts[4];
};
const LayoutMenu kLayoutMenus[] = {{"dmButton", 1, "roomLayout", "tBox", {"1", "4", "6", "9"}},
                                   {"vmBox", 2, "videosLayout", "boxHome", {"1", "2", "4", "6"}}};

// What a plain participant points at: the two layout buttons and the user list's head.
const char *const kNotForParticipants[][2] = {{"UIRight", "dmButton"}, {"UIRight", "vmBox"}, {"UIMessage", "lblUserList"}};

// The pointer moved onto that control: the hook's answer (where the pointer rests, "x" and "y",
// and its shape there, "cursor"), or none where the user could not (`why` then says so).
std::optional<QJsonObject> pointAt(ClientProcess &client, const QString &view, const QString &child, QStringList *why)
{
    QJsonObject hovered;
    const auto hover = [&] {
        hovered = client.request({{QStringLiteral("op"), QStringLiteral("hover")}, {QStringLiteral("widget"), view}, {QStringLiteral("child"), child}});
        return hovered.value(QStringLiteral("ok")).toBool() ? HookAnswer::done() : HookAnswer::refused(hovered.value(QStringLiteral("refused")).toString());
    };
    if (const HookAnswer done = client.onceReachable(hover, 10000); !done) {
        *why = couldNotAct(QStringLiteral("pointer on %1: %2").arg(child.isEmpty() ? view : child, done.why()));
        return std::nullopt;
    }
    return hovered;
}

QPoint pointerOf(const QJsonObject &hovered)
{
    return QPoint(hovered.value(QStringLiteral("x")).toInt(), hovered.value(QStringLiteral("y")).toInt());
}

// The pointer's shape over a control as a failure where it is not `expected`.
QStringList shapeOver(const QJsonObject &hovered, const QString &child, const QString &expected)
{
    if (const QString cursor = hovered.value(QStringLiteral("cursor")).toString(); cursor != expected)
        return {QStringLiteral("pointer shape: the %1 over %2, the %3 expected").arg(cursor, child, expected)};
    return {};
}

// A plain participant's hand over what only managers use: an arrow, and a click opens nothing.
QStringList notForParticipants(ClientProcess &client, int arg)
{
    const QString view = QString::fromLatin1(kNotForParticipants[arg][0]);
    const QString child = QString::fromLatin1(kNotForParticipants[arg][1]);
    QStringList why;
    const std::optional<QJsonObject> hovered = pointAt(client, view, child, &why);
    if (!hovered)
        return why;
    QStringList failures = shapeOver(*hovered, child, QStringLiteral("arrow"));
    if (view == QLatin1String("UIRight")) {
        client.click(view, 0, child);
        // The menu would open at the click; a short look is enough to see it there.
        if (client.waitFor([&](const QJsonObject &) { return shownWindow(client, kLayoutMenu).has_value(); }, 500)) {
            failures << QStringLiteral("layout menu: %1 opened it for a plain participant").arg(child);
            closeAgain(client, kLayoutMenu, true);
        }
    }
    return FrameRunChecker::signedFailures(failures);
}

// The presenter's layout menu: a hand over its button, the menu whole beside it, and a click on
// an entry takes the room into that mode and layout; teaching again takes it back.
QStringList pickLayout(ClientProcess &client, int arg)
{
    const LayoutMenu &menu = kLayoutMenus[arg / 4];
    const QString layout = QString::fromLatin1(menu.layouts[arg % 4]);
    const QString button = QString::fromLatin1(menu.button);
    QStringList why;
    const std::optional<QJsonObject> hovered = pointAt(client, QStringLiteral("UIRight"), button, &why);
    if (!hovered)
        return why;
    QStringList failures = shapeOver(*hovered, button, QStringLiteral("hand"));
    QJsonObject shown;
    if (QStringList no = openFrom(client, QStringLiteral("UIRight/") + button, kLayoutMenu, &shown); !no.isEmpty())
        return no;
    failures += FrameRunChecker::besideItsOpener(client, FrameRunChecker::rectOf(shown), client.geometry(QStringLiteral("UIRight"), button),
                                                 FrameRunChecker::kMenuReach, kLayoutMenu)
                    .mid(1);
    const auto inMode = [&](int mode, const QString &value) {
        return client.waitFor([&](const QJsonObject &state) {
            const QJsonObject room = state.value(QStringLiteral("room")).toObject();
            return room.value(QStringLiteral("roomMode")).toInt() == mode
                   && (value.isEmpty() || room.value(QString::fromLatin1(menu.layoutField)).toString() == value);
        }, 10000);
    };
    if (QStringList no = refused(layout, client.clickOnceReachable(kLayoutMenu, 0, QStringLiteral("vl%1Box").arg(layout), 10000)); !no.isEmpty())
        return no;
    if (!inMode(menu.mode, layout))
        failures << QStringLiteral("layout menu: its entry %1 did not take the room into mode %2 with that layout").arg(layout).arg(menu.mode);
    const QString home = QString::fromLatin1(menu.home);
    if (QStringList no = refused(home, client.clickOnceReachable(QStringLiteral("UIRight"), 0, home, 10000)); !no.isEmpty())
        return no;
    if (!inMode(0, QString()))
        failures << QStringLiteral("layout menu: %1 did not take the room back into mode 0").arg(home);
    return FrameRunChecker::signedFailures(failures);
}

// Where the seed puts the whiteboard's zoom box (its bottom-right corner): near the large
// monitor's bottom, its right edge, both, and then the small monitor's.
const QPoint kZoomBoxCorners[] = {{600, 990}, {1590, 500}, {1590, 990}, {1900, 590}, {2390, 300}, {2390, 590}};
constexpr int kFirstOnTheSmallMonitor = 3;
const QSize kZoomWindow(1000, 575);

// The window placed (normal, its least height) so that the zoom box's corner lies at `corner`:
// placed once by the box's offset, then moved by what the window manager's frame made of it.
QStringList bringZoomBox(FrameRunWorld &w, FrameRunModel &m, const QPoint &corner, QRect *box)
{
    ClientProcess &client = w.user();
    std::optional<QRect> now = client.geometry(kNavigator, QStringLiteral("sBox"));
    if (!now)
        return couldNotAct(QStringLiteral("the zoom box is not shown"));
    const QJsonObject before = client.state().value(QStringLiteral("window")).toObject();
    const QPoint target = corner - QPoint(now->width() - 1, now->height() - 1);
    QRect place(QPoint(before.value(QStringLiteral("x")).toInt(), before.value(QStringLiteral("y")).toInt()) + target - now->topLeft(), kZoomWindow);
    for (int tries = 0; tries < 3 && now && now->topLeft() != target; ++tries) {
        if (const QString why = w.place(place); !why.isEmpty())
            return couldNotAct(why);
        const QRect wanted = place;
        const QJsonObject settled = settledWindow(client, [&](const QJsonObject &window) {
            return !window.value(QStringLiteral("maximized")).toBool() && window.value(QStringLiteral("width")).toInt() == wanted.width()
                   && window.value(QStringLiteral("height")).toInt() == wanted.height();
        }, 5000);
        m.window = FrameRunModel::windowOf(settled);
        now = client.geometry(kNavigator, QStringLiteral("sBox"));
        if (now)
            place.translate(target - now->topLeft());
    }
    if (!now)
        return couldNotAct(QStringLiteral("the zoom box is not shown"));
    *box = *now;
    return {};
}

// The window maximised again or put back at its place and size of `before` (the program's
// "window"), as the user left it before she moved it.
QStringList putBack(FrameRunWorld &w, FrameRunModel &m, const QJsonObject &before)
{
    const bool maximised = before.value(QStringLiteral("maximized")).toBool();
    const QRect place = FrameRunChecker::rectOf(before);
    if (const QString why = maximised ? w.maximise() : w.place(place); !why.isEmpty())
        return couldNotAct(why);
    m.window = FrameRunModel::windowOf(settledWindow(w.user(), [&](const QJsonObject &now) {
        return now.value(QStringLiteral("maximized")).toBool() == maximised || (!maximised && FrameRunChecker::rectOf(now).size() == place.size());
    }, 5000));
    return {};
}

// The window active, as the user makes it by going to another window and back where it is not
// (Qt shows tips and takes keys only in its active window; a window back from the tray may hold
// the desktop's keyboard while the program takes it for inactive).
QStringList activated(FrameRunWorld &w)
{
    const auto active = [](const QJsonObject &state) { return state.value(QStringLiteral("window")).toObject().value(QStringLiteral("active")).toBool(); };
    // A user clicks again where her first click did not do.
    for (int click = 0; click < 3; ++click) {
        if (active(w.user().state()))
            return {};
        if (const QString why = w.activate(); !why.isEmpty())
            return couldNotAct(why);
        if (w.user().waitFor(active, 2000))
            return {};
    }
    return FrameRunChecker::signedFailures({QStringLiteral("window active: the program takes its window for inactive after three clicks on its "
                                                           "title (tips and keys need it active)")});
}

// Controls of the room with a tip, and whether only the presenter has them.
struct Tipped
{
    const char *view;
    const char *child;
    bool presenterOnly;
};
const Tipped kTipped[] = {{"UIRoom", "naviEntry0", false},        {"UIRoom", "naviEntry3", false},
                          {"UIRight", "boxSound", false},         {"UITabNavigator", "imgShareFile", false},
                          {"UITabNavigator", "imgCamPhoto", false}, {"UITabNavigator", "imgScreenShot", true}};

// The right click on a shared file's row: the Files window first dragged by its title to where
// the seed says (as far as the room lets it: towards a corner, or left where it opened).
const QPoint kFilesDrags[] = {{0, 0}, {3000, 3000}, {3000, -3000}, {-3000, 3000}};

QStringList fileMenu(ClientProcess &client, int arg)
{
    if (QStringList no = openFrom(client, QStringLiteral("UIRight/boxShareFile"), kFiles); !no.isEmpty())
        return no;
    const QString row = QStringLiteral("UIShareFileListItem");
    // The public files' part open (its head opens and closes it).
    if (!client.shows(row))
        if (QStringList no = refused(QStringLiteral("public files"), client.clickOnceReachable(kFiles, 0, QStringLiteral("publicHeader"), 10000));
            !no.isEmpty())
            return no;
    if (!client.waitFor([&](const QJsonObject &) { return client.shows(row); }, 10000))
        return couldNotAct(QStringLiteral("no shared file listed"));
    if (const QPoint by = kFilesDrags[arg]; !by.isNull())
        if (QStringList no = refused(QStringLiteral("Files window's title"), client.drag(kFiles, 0, QStringLiteral("headBox"), by.x(), by.y()));
            !no.isEmpty())
            return no;
    QStringList why;
    const std::optional<QJsonObject> pointer = pointAt(client, row, QString(), &why);
    if (!pointer)
        return why;
    const QPoint at = pointerOf(*pointer);
    if (QStringList no = refused(row, client.secondaryClick(row)); !no.isEmpty())
        return no;
    std::optional<QJsonObject> menu;
    if (!client.waitFor([&](const QJsonObject &) { return (menu = shownWindow(client, QStringLiteral("UIShareFileMenu"))).has_value(); }, 10000))
        return couldNotAct(QStringLiteral("no menu for the shared file"));
    const QStringList placed = FrameRunChecker::besideItsOpener(client, FrameRunChecker::rectOf(*menu), around(at), FrameRunChecker::kMenuReach,
                                                                QStringLiteral("UIShareFileMenu"));
    closeAgain(client, QStringLiteral("UIShareFileMenu"), true);
    closeAgain(client, kFiles, false);
    return placed;
}

// The screenshot (the whiteboard's scissors) with "Hide on grab" as the step says: the room says
// it shared the picture, and the window is as it was, in size and state.
QStringList screenshot(FrameRunWorld &w, FrameRunModel &m, int arg)
{
    ClientProcess &client = w.user();
    const bool hide = arg == 1;
    if (QStringList no = switchInRoomSettings(client, QStringLiteral("UIManageRoomWin_ScreenShotHideFlag"), QStringLiteral("hide on grab"),
                                              m.hideOnGrab, hide);
        !no.isEmpty())
        return no;
    m.hideOnGrab = hide;
    const FrameRunModel::Window before = FrameRunModel::windowOf(client.state().value(QStringLiteral("window")).toObject());
    if (QStringList no = refused(QStringLiteral("scissors"), client.clickOnceReachable(kNavigator, 0, QStringLiteral("imgScreenShot"), 10000));
        !no.isEmpty())
        return no;
    const QString shared = text(QStringLiteral("screenShotShared"), m.chinese);
    const auto says = [&] {
        const QJsonObject alert = client.request({{QStringLiteral("op"), QStringLiteral("frame")}}).value(QStringLiteral("alert")).toObject();
        return alert.value(QStringLiteral("shown")).toBool() && alert.value(QStringLiteral("message")).toString() == shared;
    };
    // The word that it was shared closes itself after a moment.
    if (!client.waitFor([&](const QJsonObject &) { return says(); }, 15000))
        return FrameRunChecker::signedFailures({QStringLiteral("screenshot shared: no \"%1\" after the scissors").arg(shared)});
    client.waitFor([&](const QJsonObject &) { return !says(); }, 10000);
    const FrameRunModel::Window after = FrameRunModel::windowOf(client.state().value(QStringLiteral("window")).toObject());
    if (after.maximised != before.maximised || (!after.maximised && after.size != before.size))
        return FrameRunChecker::signedFailures({QStringLiteral("window kept: %1 %2x%3 after the screenshot (hide on grab %4), %5 %6x%7 before")
                                                    .arg(after.maximised ? QStringLiteral("maximised") : QStringLiteral("normal"))
                                                    .arg(after.size.width())
                                                    .arg(after.size.height())
                                                    .arg(mark(hide))
                                                    .arg(before.maximised ? QStringLiteral("maximised") : QStringLiteral("normal"))
                                                    .arg(before.size.width())
                                                    .arg(before.size.height())});
    return {};
}

} // namespace

const QList<FrameRunAction> &roomActions()
{
    static const QList<FrameRunAction> all{
        // The room settings' "Close to tray" ticked or unticked (the box shows with a tray): the
        // next closing asks as before, or goes where the box now says.
        {"closeToTray", 2, [](const FrameRunModel &m) { return m.inRoom() && m.presenter() && m.tray; },
         [](const FrameRunModel &m) { return QList<int>{m.closeToTray ? 0 : 1}; },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) {
             const bool tick = arg == 1;
             QStringList no = switchInRoomSettings(w.user(), QStringLiteral("cbExitMinTray"), QStringLiteral("close to tray"), m.closeToTray, tick);
             m.closeToTray = tick;
             return no;
         }},
        // The scissors, "Hide on grab" unticked (0) or ticked (1), from the window as it is.
        {"screenshot", 2, [](const FrameRunModel &m) { return m.inRoom() && m.presenter(); }, [](const FrameRunModel &) { return upTo(2); },
         screenshot, 20000},
        // The mode row's layout menus: the presenter opens the stage's (0-3) or the wall's (4-7)
        // and picks an entry; a plain participant points at and clicks the stage's (0) or the
        // wall's button (1), or points at the user list's head (2).
        {"layoutMenu", 3, [](const FrameRunModel &m) { return m.inRoom(); },
         [](const FrameRunModel &m) { return m.presenter() ? upTo(8) : upTo(int(std::size(kNotForParticipants))); },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) { return m.presenter() ? pickLayout(w.user(), arg) : notForParticipants(w.user(), arg); }},
        // The whiteboard's zoom list opened from its box near a monitor's edges, the window placed
        // there (normal, its least height).
        {"zoomList", 3, [](const FrameRunModel &m) { return m.inRoom(); },
         [](const FrameRunModel &m) { return upTo(m.secondMonitor ? int(std::size(kZoomBoxCorners)) : kFirstOnTheSmallMonitor); },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) {
             QRect box;
             const QJsonObject before = w.user().state().value(QStringLiteral("window")).toObject();
             if (QStringList no = bringZoomBox(w, m, kZoomBoxCorners[arg], &box); !no.isEmpty())
                 return no;
             ClientProcess &client = w.user();
             const QString list = QStringLiteral("UIWBScaleMenu");
             QJsonObject shown;
             if (QStringList no = openFrom(client, kNavigator + QStringLiteral("/sBox"), list, &shown); !no.isEmpty())
                 return no;
             QStringList placed = FrameRunChecker::besideItsOpener(client, FrameRunChecker::rectOf(shown), box, FrameRunChecker::kMenuReach, list);
             closeAgain(client, list, true);
             // The window back where it was, for what she does next.
             if (placed.isEmpty())
                 placed = putBack(w, m, before);
             return placed;
         }},
        // A shared file's menu by a right click on its row, the Files window dragged first (the
        // presenter's: a plain participant's rows offer none).
        {"fileMenu", 2, [](const FrameRunModel &m) { return m.inRoom() && m.presenter(); }, [](const FrameRunModel &) { return upTo(int(std::size(kFilesDrags))); },
         [](FrameRunWorld &w, FrameRunModel &, int arg) { return fileMenu(w.user(), arg); }},
        // The pointer resting on a control of the room: its tip shows whole near the pointer;
        // Escape closes it.
        {"tip", 3, [](const FrameRunModel &m) { return m.inRoom(); },
         [](const FrameRunModel &m) {
             QList<int> out;
             for (int i = 0; i < int(std::size(kTipped)); ++i)
                 if (!kTipped[i].presenterOnly || m.presenter())
                     out << i;
             return out;
         },
         [](FrameRunWorld &w, FrameRunModel &, int arg) {
             if (QStringList no = activated(w); !no.isEmpty())
                 return no;
             ClientProcess &client = w.user();
             const Tipped &control = kTipped[arg];
             const QString child = QString::fromLatin1(control.child);
             QStringList why;
             // The hand comes from elsewhere: a pointer that rests where it clicked last shows no
             // tip until it moves.
             pointAt(client, QStringLiteral("UIMessage"), QStringLiteral("lblUserList"), &why);
             const std::optional<QJsonObject> pointer = pointAt(client, QString::fromLatin1(control.view), child, &why);
             if (!pointer)
                 return why;
             std::optional<QJsonObject> tip;
             if (!client.waitFor([&](const QJsonObject &) { return (tip = shownWindow(client, kTip)).has_value(); }, 5000))
                 return FrameRunChecker::signedFailures({QStringLiteral("tip shown: none over %1").arg(child)});
             const QStringList placed = FrameRunChecker::besideItsOpener(client, FrameRunChecker::rectOf(*tip), around(pointerOf(*pointer)), FrameRunChecker::kTipReach,
                                                                         kTip + QStringLiteral(" of ") + child);
             closeAgain(client, kTip, true);
             return placed;
         }},
    };
    return all;
}

} // namespace framerun
