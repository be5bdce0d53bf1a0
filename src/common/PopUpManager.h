#pragma once

#include <QPointer>
#include <QRect>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

// The pop-up layer: pop-ups are children of the application's top-level view, drawn above its
// content, and follow it. A modal pop-up puts a transparent blocker under itself that takes
// every press meant for what lies beneath.
//
// Every pop-up stays whole and reachable: wherever its opener puts it, and whenever the host
// shrinks or moves on the screen, it is moved the least distance that brings it inside the
// host and inside the part of one monitor the desktop leaves to windows. Qt's own pop-up windows
// (context menus, a combo box's list) are kept inside their owner's window the same way from the
// moment an application view is set. Escape pressed in the host acts on the front-most shown
// pop-up.
class PopUpManager
{
public:
    // The application's top-level view (the root view of the program, a test's window).
    // The first one set also keeps Qt's own pop-up windows inside their owners' windows.
    static void setApplication(QWidget *root);
    static QWidget *application();

    // Adds `popup` over `parent`'s top-level view (the application when parent is null).
    static void addPopUp(QWidget *popup, QWidget *parent = nullptr, bool modal = false);
    static void removePopUp(QWidget *popup);
    static void bringToFront(QWidget *popup);
    static void centerPopUp(QWidget *popup);
    static bool isPopUp(const QWidget *popup);

    // Where a pop-up of `host` may lie, in the host's coordinates: for each monitor the host
    // reaches onto, the host's part there less what the desktop keeps for itself (a window
    // partly off the screens, or spread over monitors of different sizes). A pop-up lies whole
    // on one of them: across two monitors it would be cut by their edge, or hang off the
    // shorter one.
    using Reach = QList<QRect>;
    static Reach reachableArea(const QWidget *host);
    // Whether `rect` lies whole on one part of `area`.
    static bool liesWhole(const QRect &rect, const Reach &area);
    static Reach translated(const Reach &area, QPoint by);
    // The top-left corner nearest `popup`'s own that puts it whole on one part of `area`. A
    // pop-up larger than every part lies across them, whole inside their union where it fits
    // there, else with its top and its right edge inside: its title bar and its close box stay
    // on screen.
    // With `opener` (the point of what opened it), one that fits on the part holding that point
    // lies whole there, beside its opener rather than on another monitor.
    static QPoint reachablePlace(const QRect &popup, const Reach &area, const std::optional<QPoint> &opener = std::nullopt);
    // Where a drop-down of `size` opens from its control at `box` (both in `area`'s
    // coordinates), on the part of `area` that holds the box: under it, overlapping its lower
    // edge by one pixel, or above it where only there it lies whole; where neither, shortened
    // (to no less than `minHeight`) to the room on the side with more of it; else over its box
    // on that part, as tall as the part lets it be. Never on another monitor, away from its box.
    static QRect dropDownRect(const QRect &box, const QSize &size, int minHeight, const Reach &area);
    // Puts `popup` (a pop-up of its host) at the pointer's place `global`, as a menu a click
    // opens: to the right of and below it, or turned to its left or above it where only so it
    // lies whole on the pointer's monitor; else at its reachable place.
    static void placeAtPoint(QWidget *popup, QPoint global);
    // Moves a pop-up that is not hidden to its reachable place, beside the press that opened it
    // (until the user drags it elsewhere). A pop-up as large as its whole host is a layer over
    // it (the full-screen canvas, the maximised zoom) and stays put.
    static void keepReachable(QWidget *popup);
    // `close` runs when Escape is pressed in the host while `popup` is the front-most shown
    // pop-up; a later call replaces the action.
    static void closeOnEscape(QWidget *popup, std::function<void()> close);
    // Runs the escape action of `host`'s front-most shown pop-up; false when there is no shown
    // pop-up or the front-most one has no escape action (Escape then does nothing to the
    // pop-ups it covers).
    static bool escapeFrontMost(QWidget *host);

private:
    static QPointer<QWidget> s_application;
};
