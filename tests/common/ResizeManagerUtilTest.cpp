/*
 * Drives window dragging and edge resizing with synthetic mouse events, and checks the geometry
 * rules beneath them. ResizeZones turns a pointer position into a zone number and a zone plus an
 * offset into a new rectangle; ResizeManagerUtil and ResizeWindow are tested from the outside as a
 * hover, a press, moves and a release. Once a press has started an action, moves sent to the
 * application widget count too, so the pointer may leave the window. ResizeWindow keeps its
 * pointer state for the whole class, so its tests must end every resize with a release.
 */
#include "common/Constant.h"
#include "common/ResizeManagerUtil.h"
#include "common/ResizeWindow.h"
#include "common/ResizeZones.h"
#include "skins/StyleClass.h"

#include <QApplication>
#include <QToolButton>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Delivers the event synchronously, so its effect can be checked on the next line. The left button
// is reported as held for everything but a release, even for a plain hover.
void mouse(QWidget *target, QEvent::Type type, QPoint globalPos)
{
    const QPointF local = target->mapFromGlobal(QPointF(globalPos));
    QMouseEvent event(type, local, QPointF(globalPos), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// An 800 by 600 application with a 200 by 150 window at (100, 100) and a head 30 high. The widgets
// are children of app and go with it; a manager declared after the fixture is destroyed before
// them.
struct Fixture {
    QWidget app;
    QWidget *win;
    QWidget *head;
    Fixture()
    {
        app.resize(800, 600);
        win = new QWidget(&app);
        win->setGeometry(100, 100, 200, 150);
        head = new QWidget(win);
        head->setGeometry(0, 0, 200, 30);
        app.show();
    }
    QPoint global(int x, int y) const { return app.mapToGlobal(QPoint(x, y)); }
};

TEST(ResizeZones, CornersWinOverEdgesAndLimitsAreInclusive)
{
    const QRectF w(100, 100, 200, 150);
    // The states add up: 1 is top, 2 bottom, 4 left and 8 right, so the lower right corner is 10.
    // With a margin of 10 the right zone starts at 300 - 10 = 290, which still counts, while 289
    // does not.
    const struct { QPointF p; int state; } cases[] = {
        {{300, 250}, 10}, {{100, 100}, 5}, {{100, 250}, 6}, {{300, 100}, 9},
        {{290, 170}, 8}, {{289, 170}, 0}, {{110, 170}, 4}, {{200, 240}, 2}, {{200, 110}, 1}, {{200, 170}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResizeZones::zoneAt(c.p, w, 10).state, c.state) << c.p.x() << "," << c.p.y();
    // In a narrow window the right edge wins over the left one.
    EXPECT_EQ(ResizeZones::zoneAt({105, 170}, QRectF(100, 100, 15, 150), 10).state, 8);
    // The cursor is compared by address, so the zone has to refer to the shared object and not to
    // a copy.
    EXPECT_EQ(ResizeZones::zoneAt({300, 250}, w, 10).cursor, &Constant::LEFT_OBLIQUE_SIZE());
}

TEST(ResizeZones, ResizingStopsAtTheMinimumWithoutSliding)
{
    const QRectF start(100, 100, 200, 150);
    // Pulling the left edge 100 to the right moves x from 100 to 200 and takes the same 100 off
    // the width.
    QRectF r = ResizeZones::resized(4, start, start, {100, 0}, 50, 50);
    EXPECT_EQ(r, QRectF(200, 100, 100, 150));
    // This pull would leave less than 50, so the width stops at 50 and x keeps the 200 of the
    // current rectangle instead of moving on with the pointer.
    r = ResizeZones::resized(4, start, r, {180, 0}, 50, 50);     // past the minimum
    EXPECT_EQ(r, QRectF(200, 100, 50, 150));
    // Each direction is limited by itself: the width stops at 50 while the height still grows from
    // 150 to 170.
    r = ResizeZones::resized(10, start, start, {-500, 20}, 50, 50);
    EXPECT_EQ(r, QRectF(100, 100, 50, 170));
    // State 3 would be top and bottom at once, which is no zone, so the rectangle comes back
    // unchanged.
    EXPECT_EQ(ResizeZones::resized(3, start, start, {10, 10}, 50, 50), start);
}

TEST(ResizeManagerUtil, DragsByTheHeadAndClampsToTheApplication)
{
    Fixture f;
    ResizeManagerUtil manager;
    manager.disableResize(f.win, f.head);
    // The press is 50 right of and 10 below the window's corner, and the drag keeps that distance:
    // the pointer at (160, 115) puts the window at (110, 105).
    mouse(f.head, QEvent::MouseButtonPress, f.global(150, 110));
    EXPECT_TRUE(manager.isDragging());
    mouse(f.win, QEvent::MouseMove, f.global(160, 115));
    EXPECT_EQ(f.win->pos(), QPoint(110, 105));
    mouse(&f.app, QEvent::MouseMove, f.global(5, 5));               // pulled inside at the left/top
    EXPECT_EQ(f.win->pos(), QPoint(0, 0));
    mouse(&f.app, QEvent::MouseMove, f.global(790, 590));
    // Unlimited, the window would be at (740, 580); it stops at 800 - 200 = 600 and 600 - 150 =
    // 450.
    EXPECT_EQ(f.win->pos(), QPoint(600, 450));
    mouse(&f.app, QEvent::MouseButtonRelease, f.global(790, 590));
    EXPECT_FALSE(manager.isDragging());
    mouse(&f.app, QEvent::MouseMove, f.global(300, 300));            // the drag has ended
    EXPECT_EQ(f.win->pos(), QPoint(600, 450));
}

TEST(ResizeManagerUtil, WindowWiderThanTheApplicationEndsAtNegativeX)
{
    Fixture f;
    f.win->setGeometry(100, 100, 900, 100);
    ResizeManagerUtil manager;
    manager.disableResize(f.win, f.head);
    mouse(f.head, QEvent::MouseButtonPress, f.global(110, 110));
    mouse(&f.app, QEvent::MouseMove, f.global(150, 110));
    // The right limit is 800 - 900 = -100. It wins over the left limit of 0, so the window's right
    // edge meets the application's.
    EXPECT_EQ(f.win->x(), -100);
    mouse(&f.app, QEvent::MouseButtonRelease, f.global(150, 110));
}

TEST(ResizeManagerUtil, ResizesByAnEdgeWhenEnabledAndNotAfterDisable)
{
    Fixture f;
    ResizeManagerUtil manager;
    manager.enableResize(f.win, f.head, 120, 80);
    mouse(f.win, QEvent::MouseMove, f.global(300, 175));       // right edge (margin 1)
    EXPECT_EQ(manager.mouseState(), Constant::SIDE_RIGHT);
    mouse(f.win, QEvent::MouseButtonPress, f.global(300, 175));
    EXPECT_TRUE(manager.isResizing());
    mouse(&f.app, QEvent::MouseMove, f.global(350, 175));
    EXPECT_EQ(f.win->width(), 250);
    mouse(&f.app, QEvent::MouseMove, f.global(100, 175));
    // The pointer is back at the window's left edge, which would leave no width, so the minimum of
    // 120 given to enableResize applies.
    EXPECT_EQ(f.win->width(), 120);
    mouse(&f.app, QEvent::MouseButtonRelease, f.global(100, 175));
    EXPECT_FALSE(manager.isResizing());
    manager.disableResize(f.win, f.head);
    // The right edge is now at 100 + 120 = 220, so this would be a hit if resizing were still
    // enabled.
    mouse(f.win, QEvent::MouseMove, f.global(100 + 120, 175));
    mouse(f.win, QEvent::MouseButtonPress, f.global(100 + 120, 175));
    EXPECT_FALSE(manager.isResizing());
}

TEST(ResizeWindow, WindowButtonsSitInFixedSlots)
{
    QWidget app;
    app.resize(800, 600);
    auto *w = new ResizeWindow(&app);
    w->setMinButton(true);
    w->resize(300, 200);
    app.show();
    const int y = (w->titleBar()->height() - 18) / 2;
    ASSERT_TRUE(w->windowCloseButton() && w->windowMinButton());
    EXPECT_EQ(w->windowCloseButton()->pos(), QPoint(300 - 22, y));
    // The minimise button stays 66 from the right although there is no maximise button; the slots
    // do not close up.
    EXPECT_EQ(w->windowMinButton()->pos(), QPoint(300 - 66, y));
    EXPECT_EQ(w->windowMaxButton(), nullptr);
    int closes = 0;
    QObject::connect(w, &ResizeWindow::closeWindow, [&] { ++closes; });
    emit w->windowCloseButton()->clicked();
    EXPECT_EQ(closes, 1);
    // A click on the close button only emits closeWindow; hiding or deleting the window is left to
    // whoever listens.
    EXPECT_TRUE(w->isVisible());
    w->setShowWindowButtons(false);
    EXPECT_EQ(w->windowCloseButton(), nullptr);
    // The flag is changed while no buttons are shown and must be respected when they come back.
    w->setCloseButton(false);
    w->setShowWindowButtons(true);
    EXPECT_EQ(w->windowCloseButton(), nullptr);
    EXPECT_NE(w->windowMinButton(), nullptr);
}

// The "resizeWindow" style class sets the title bar's height from the style (0: no title bar),
// and the four flags announce their changes.
TEST(ResizeWindow, TheStyleClassSetsTheTitleHeightAndTheFlagsAnnounceChanges)
{
    ResizeWindow w;
    w.resize(200, 100);
    EXPECT_EQ(w.headerHeight(), 30);
    StyleClass::set(&w, QStringLiteral("resizeWindow"));
    EXPECT_EQ(w.headerHeight(), 0);
    EXPECT_FALSE(w.titleBar()->isVisibleTo(&w));
    StyleClass::set(&w, QStringLiteral("borderBox"));         // no header height: unchanged
    EXPECT_EQ(w.headerHeight(), 0);

    QStringList seen;
    QObject::connect(&w, &ResizeWindow::propertyChange, [&](const platform::binding::PropertyChangeEvent &e) {
        seen << e.property + QLatin1Char(':') + e.oldValue.toString() + QLatin1Char('>') + e.newValue.toString();
    });
    w.setMinButton(true);
    w.setMaxButton(true);
    w.setCloseButton(false);
    w.setResizeEnabled(true);
    w.setResizeEnabled(true);                                   // no change: no announcement
    EXPECT_EQ(seen, QStringList({"minButton:false>true", "maxButton:false>true", "closeButton:true>false",
                                 "resize:false>true"}));
}

TEST(ResizeWindow, EdgeResizeUsesTheClassWideStateAndTheMinimumSize)
{
    QWidget app;
    app.resize(800, 600);
    auto *w = new ResizeWindow(&app, true);
    w->setGeometry(100, 100, 200, 150);
    app.show();
    const auto global = [&](int x, int y) { return app.mapToGlobal(QPoint(x, y)); };
    mouse(w, QEvent::MouseMove, global(295, 175));              // within 10 pixels of the right edge
    EXPECT_EQ(ResizeWindow::mouseState(), Constant::SIDE_RIGHT);
    mouse(w, QEvent::MouseButtonPress, global(295, 175));
    EXPECT_EQ(ResizeWindow::resizeObj(), w);
    mouse(&app, QEvent::MouseMove, global(345, 175));
    EXPECT_EQ(w->width(), 250);
    mouse(&app, QEvent::MouseMove, global(0, 175));
    // The pointer is left of the window, so the width would be negative without the limit.
    EXPECT_EQ(w->width(), 50);                                  // windowMinSize
    mouse(&app, QEvent::MouseButtonRelease, global(0, 175));
    EXPECT_EQ(ResizeWindow::resizeObj(), nullptr);
    EXPECT_EQ(w->oWidth, 50);
    // The window now spans x 100 to 150, so x 120 is 20 from the left edge and 30 from the right,
    // outside both margins.
    mouse(w, QEvent::MouseMove, global(120, 140));               // the interior
    EXPECT_EQ(ResizeWindow::mouseState(), Constant::SIDE_OTHER);
}

TEST(ResizeWindow, OnlyTheWindowBeingResizedFollowsThePointerWithItsOwnMinimum)
{
    QWidget app;
    app.resize(800, 600);
    auto *first = new ResizeWindow(&app, true);
    first->setGeometry(400, 100, 200, 150);
    auto *second = new ResizeWindow(&app, true);
    second->setWindowMinSize(120);
    second->setGeometry(100, 100, 200, 150);
    app.show();
    const auto global = [&](int x, int y) { return app.mapToGlobal(QPoint(x, y)); };
    mouse(second, QEvent::MouseMove, global(295, 175));
    mouse(second, QEvent::MouseButtonPress, global(295, 175));
    ASSERT_EQ(ResizeWindow::resizeObj(), second);
    mouse(&app, QEvent::MouseMove, global(0, 175));
    EXPECT_EQ(second->width(), 120);
    // Both windows share the class-wide state, yet the moves must change only the one that was
    // pressed.
    EXPECT_EQ(first->geometry(), QRect(400, 100, 200, 150));
    mouse(&app, QEvent::MouseButtonRelease, global(0, 175));
    EXPECT_EQ(ResizeWindow::resizeObj(), nullptr);
}

} // namespace
