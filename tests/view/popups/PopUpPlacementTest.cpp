// Every pop-up opens whole inside the room and the screens, whatever the room's size and its
// place on them, stays whole when the room shrinks, and Escape acts on the front-most pop-up.
// Run a second time on two monitors side by side (TwoScreens.*).

#include "support/Pictures.h"
#include "support/PresenterRoom.h"
#include "support/ServicesFixture.h"
#include "support/ShippedLanguage.h"
#include "support/TwoScreens.h"

#include "app/Lang.h"
#include "common/DropDownOpener.h"
#include "common/PopUpManager.h"
#include "common/UIAlert.h"
#include "common/UITips.h"
#include "common/UIText.h"
#include "skins/AppStyleSheet.h"
#include "view/manageroom/UIManageRoomWin.h"
#include "view/setting/UISettingWin.h"
#include "view/share/UIShareFileListItem.h"
#include "view/share/UIShareFileMenu.h"
#include "view/share/UIShareFileWin.h"
#include "viewkit/ViewSupport.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QRegion>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The part of the first screen left to windows.
QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The parts of all screens left to windows.
QRegion screensArea()
{
    QRegion area;
    for (const QScreen *screen : QGuiApplication::screens())
        area += screen->availableGeometry();
    return area;
}

// A pop-up's frame in screen coordinates.
QRect onScreen(const QWidget *popup)
{
    return {popup->mapToGlobal(QPoint(0, 0)), popup->size()};
}

// Whole inside `reach`; one larger than a rectangular reach has its top and its right edge
// (title bar and close box) inside.
::testing::AssertionResult reachable(const QWidget *popup, const QRegion &reach)
{
    const QRect frame = onScreen(popup);
    const QRect area = reach.boundingRect();
    bool inside = (QRegion(frame) - reach).isEmpty();
    // On one monitor, where one monitor's part of the reach can hold it.
    bool fitsOne = false, onOne = false;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect part = screen->availableGeometry() & area;
        fitsOne = fitsOne || (part.width() >= frame.width() && part.height() >= frame.height());
        onOne = onOne || part.contains(frame);
    }
    if (fitsOne && !onOne)
        inside = false;
    if (reach.rectCount() == 1) {
        const bool across = frame.width() <= area.width() ? frame.left() >= area.left() && frame.right() <= area.right()
                                                           : frame.right() == area.right();
        const bool down = frame.height() <= area.height() ? frame.top() >= area.top() && frame.bottom() <= area.bottom()
                                                           : frame.top() == area.top();
        inside = across && down;
    }
    if (inside)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << popup->objectName().toStdString() << " at " << frame.x() << "," << frame.y()
                                         << " " << frame.width() << "x" << frame.height() << " outside " << area.x() << ","
                                         << area.y() << " " << area.width() << "x" << area.height() << " ("
                                         << reach.rectCount() << " rectangles)";
}

// Where the room lies: against the left or the right edge of the first screen, or across the
// edge between the first and the second screen.
enum class Edge { Left, Right, AcrossScreens };

const char *nameOf(Edge edge)
{
    return edge == Edge::Left ? "left" : edge == Edge::Right ? "right" : "across two screens";
}

// The room's places that the screens offer.
QList<Edge> edges()
{
    if (testsupport::onTwoScreens())
        return {Edge::Left, Edge::Right, Edge::AcrossScreens};
    return {Edge::Left, Edge::Right};
}

// A presenter's room as the application's top-level view, shown on the screen.
class PopUpPlacementTest : public ServicesTest
{
protected:
    static constexpr int kRoomHeight = 560;

    void SetUp() override
    {
        ServicesTest::SetUp();
        AppStyleSheet::registerOnce(*qApp);
        stage = std::make_unique<QWidget>();
        stage->setObjectName(QString::fromLatin1(AppStyleSheet::kApplicationRoot));
        PopUpManager::setApplication(stage.get());
        testsupport::enterAsPresenter(model);
        // The question's buttons read the language tables as the program has them read.
        UIText::setLookup([](const QString &key, const QStringList &) { return ViewSupport::text(key); });
    }
    void TearDown() override
    {
        delete UIManageRoomWin::win();
        delete UISettingWin::win();
        delete UIShareFileWin::win();
        delete model->uiShareFileMenu();
        delete model->uiResolutionMenu().data();
        UIAlert::destroyForTesting();
        UIText::setLookup({});
        PopUpManager::setApplication(nullptr);
        stage.reset();
        ServicesTest::TearDown();
    }

    // The room `width` wide against the left or the right edge of the first screen's free area
    // or across its right edge, its top `top` below the area's top.
    void placeRoom(int width, Edge edge, int top = 0)
    {
        const QRect screen = screenArea();
        const int x = edge == Edge::Left ? screen.left() : edge == Edge::Right ? screen.right() + 1 - width
                                                                                : screen.right() + 1 - width / 2;
        stage->setGeometry(x, screen.top() + top, width, kRoomHeight);
        stage->show();
        QApplication::processEvents();
        model->setRoomWidth(width);
        model->setRoomHeight(kRoomHeight);
    }
    // Where the room's pop-ups may lie, in screen coordinates.
    QRegion reach() const { return screensArea() & onScreen(stage.get()); }

    // The file menu of the presenter's own file, beside its row in the shared-file window.
    static QWidget *openFileMenu()
    {
        UIShareFileWin *files = UIShareFileWin::show();
        const auto rows = files->rows(UIShareFileWin::MyFiles);
        return rows.isEmpty() ? nullptr : UIShareFileMenu::showBeside(rows.first());
    }

    struct Kind {
        const char *name;
        std::function<QWidget *()> open;
    };
    // The room's pop-ups with their real openings: the tool windows centre themselves on the
    // room, the question centres itself with its own offset, the file menu hangs 23 pixels to
    // the right of its row.
    const QList<Kind> kinds = {
        {"room settings", [] { return static_cast<QWidget *>(UIManageRoomWin::show()); }},
        {"device settings", [] { return static_cast<QWidget *>(UISettingWin::show()); }},
        {"shared files", [] { return static_cast<QWidget *>(UIShareFileWin::show()); }},
        {"leave question", [] {
             UIAlert::showYesAndNo(Lang::getInstance()->getString(QStringLiteral("DOZoriDidiro_QuitQuestion")));
             return static_cast<QWidget *>(UIAlert::win());
         }},
        {"file menu", [] { return openFileMenu(); }},
    };
    void closeAll()
    {
        UIManageRoomWin::close();
        UISettingWin::close();
        UIShareFileWin::close();
        UIAlert::close();
        if (auto *menu = UIShareFileMenu::held())
            menu->close();
    }

    std::unique_ptr<QWidget> stage;
};

} // namespace

// The rule alone: a pop-up that fits keeps its place or moves the least distance that brings it
// inside; one larger than the area keeps its right edge and its top inside.
TEST(PopUpPlace, MovesOnlyAsFarAsItMustAndKeepsTheCloseBoxAndTitleOfAnOversizedOne)
{
    const QRect area(100, 50, 500, 400);
    struct Case {
        QRect popup;
        QPoint place;
    } const cases[] = {
        {{150, 80, 200, 100}, {150, 80}},       // inside: stays
        {{450, 80, 200, 100}, {400, 80}},       // off the right: its right edge at the area's
        {{20, 80, 200, 100}, {100, 80}},        // off the left
        {{150, 400, 200, 100}, {150, 350}},     // off the bottom
        {{150, -30, 200, 100}, {150, 50}},      // off the top
        {{-500, 900, 200, 100}, {100, 350}},    // off two sides at once
        {{300, 80, 600, 100}, {0, 80}},         // wider than the area: right edge inside
        {{150, 80, 200, 450}, {150, 50}},       // taller than the area: top inside
    };
    for (const Case &c : cases)
        EXPECT_EQ(PopUpManager::reachablePlace(c.popup, {area}), c.place) << c.popup.x() << "," << c.popup.y();

    // Two monitors side by side, the right one shorter: the pop-up lies whole on one of them,
    // never across their edge, and goes the shorter way onto one.
    const PopUpManager::Reach twoScreens = {QRect(0, 0, 800, 800), QRect(800, 0, 800, 600)};
    const Case acrossScreens[] = {
        {{900, 200, 200, 100}, {900, 200}},     // on the second monitor: stays
        {{720, 200, 200, 100}, {800, 200}},     // across both: onto the one that holds more
        {{620, 200, 200, 100}, {600, 200}},
        {{700, 650, 200, 100}, {600, 650}},     // below the shorter one: 100 left, not 150 up
        {{750, 560, 200, 100}, {800, 500}},     // a little below it and across: onto it
        {{1500, 700, 200, 100}, {1400, 500}},   // off its bottom right corner
        {{1000, 100, 200, 700}, {600, 100}},    // taller than the shorter one: onto the taller
        {{1000, 100, 200, 900}, {1000, 0}},     // taller than both: top inside, nearest
    };
    for (const Case &c : acrossScreens)
        EXPECT_EQ(PopUpManager::reachablePlace(c.popup, twoScreens), c.place) << c.popup.x() << "," << c.popup.y();
}

// Opened from a point on one monitor, a pop-up that fits there lies whole on that monitor, even
// where the other one is nearer; one that does not fit there follows the rule without it.
TEST(PopUpPlace, APopUpOpensOnItsOpenersMonitorWhereItFits)
{
    const PopUpManager::Reach twoScreens = {QRect(0, 0, 800, 800), QRect(800, 0, 500, 600)};
    struct Case {
        QRect popup;
        QPoint opener;
        QPoint place;
    } const cases[] = {
        {{450, 100, 400, 270}, {1237, 300}, {800, 100}},   // mostly on the first: onto the opener's
        {{100, 100, 400, 270}, {1237, 300}, {800, 100}},   // whole on the first: still onto it
        {{900, 100, 400, 270}, {1237, 300}, {900, 100}},   // whole on the opener's: stays
        {{450, 100, 600, 270}, {1237, 300}, {200, 100}},   // wider than the opener's: the nearest
        {{850, 100, 400, 270}, {300, 300}, {400, 100}},    // the opener on the first
    };
    for (const Case &c : cases)
        EXPECT_EQ(PopUpManager::reachablePlace(c.popup, twoScreens, c.opener), c.place) << c.popup.x() << "," << c.opener.x();
}

// A drop-down hangs from its box, or stands on it where only there it lies whole, or, where
// neither, is shortened to the larger room beside its box, on the box's monitor; it never opens
// away from its box on the other monitor, nor across their edge.
TEST(PopUpPlace, ADropDownOpensUnderItsBoxOrAboveItOrShortened)
{
    const PopUpManager::Reach twoScreens = {QRect(0, 0, 800, 800), QRect(800, 0, 800, 600)};
    const QSize menu(60, 150);
    struct Case {
        const char *name;
        QRect box;
        int minHeight;
        QRect place;
    } const cases[] = {
        {"room below", {900, 100, 60, 22}, 150, {900, 121, 60, 150}},
        {"near the shorter monitor's bottom", {900, 520, 60, 22}, 80, {900, 371, 60, 150}},
        {"near the taller one's bottom, beside the shorter", {700, 700, 60, 22}, 80, {700, 551, 60, 150}},
        {"a box across the edge, mostly on the shorter", {780, 520, 60, 22}, 80, {800, 371, 60, 150}},
        {"a box across the edge, mostly on the taller", {760, 100, 60, 22}, 80, {740, 121, 60, 150}},
        {"a box whose middle lies on neither, mostly on the shorter", {790, 590, 60, 22}, 80, {800, 441, 60, 150}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PopUpManager::dropDownRect(c.box, menu, c.minHeight, twoScreens), c.place) << c.name;
    // In a short room's part on the shorter monitor: 100 pixels above the box, 40 below.
    const PopUpManager::Reach lowRoom = {QRect(0, 400, 800, 600), QRect(800, 400, 800, 200)};
    EXPECT_EQ(PopUpManager::dropDownRect({900, 520, 60, 22}, menu, 80, lowRoom), QRect(900, 400, 60, 121));
    EXPECT_EQ(PopUpManager::dropDownRect({900, 520, 60, 22}, menu, 130, lowRoom), QRect(900, 450, 60, 150))
        << "less room than its least height: whole on the box's monitor, over its box";
    // A part of the room on the box's monitor lower than the list: as tall as that part, over its box.
    const PopUpManager::Reach lowerRoom = {QRect(0, 500, 800, 500), QRect(800, 500, 800, 100)};
    EXPECT_EQ(PopUpManager::dropDownRect({900, 540, 60, 22}, menu, 80, lowerRoom), QRect(900, 500, 60, 100));
}

// Each pop-up opened in rooms from 400 to 1600 pixels wide, against either edge of the screen
// (the widest room reaches past the screen on the other side): whole on the part of the room
// that is on the screen, or with its title and close box there where it is wider than that part.
TEST_F(PopUpPlacementTest, EveryPopUpOpensWholeInsideTheRoomAndTheScreen)
{
    for (const int width : {400, 533, 800, 1600}) {
        for (const Edge edge : edges()) {
            placeRoom(width, edge);
            for (const Kind &kind : kinds) {
                QWidget *popup = kind.open();
                ASSERT_NE(popup, nullptr) << kind.name;
                QApplication::processEvents();
                EXPECT_TRUE(reachable(popup, reach())) << kind.name << " in a room " << width << " wide at the "
                                                       << nameOf(edge);
                closeAll();
            }
        }
    }
}

// Qt's own menus keep to the screen only. An input's menu at the room's right edge (the screen
// goes on beyond it) and a scroll bar's at its lower right corner open whole inside the room,
// as a user sees the room's own pop-ups do.
TEST_F(PopUpPlacementTest, TheToolkitsOwnMenusOpenWholeInsideTheRoom)
{
    placeRoom(400, Edge::Left, 20);
    auto *input = new QLineEdit(stage.get());
    input->setGeometry(300, 20, 100, 22);
    auto *bar = new QScrollBar(Qt::Vertical, stage.get());
    bar->setRange(0, 100);
    bar->setGeometry(384, 100, 16, kRoomHeight - 100);
    input->show();
    bar->show();
    struct Case {
        const char *name;
        QWidget *owner;
        QPoint at;
    } const cases[] = {
        {"an input's menu at the room's right edge", input, {95, 10}},
        {"a scroll bar's menu at the room's lower right corner", bar, {8, kRoomHeight - 105}},
    };
    for (const Case &c : cases) {
        QRect shown;
        // The scroll bar's menu runs its own event loop until it closes, the input's does not:
        // the menu is read and closed from the event loop either way.
        QTimer::singleShot(0, stage.get(), [&shown] {
            if (QWidget *menu = QApplication::activePopupWidget()) {
                shown = onScreen(menu);
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, c.at, c.owner->mapToGlobal(c.at));
        QApplication::sendEvent(c.owner, &event);
        QApplication::processEvents();
        ASSERT_FALSE(shown.isEmpty()) << c.name << ": no menu";
        EXPECT_TRUE((QRegion(shown) - reach()).isEmpty())
            << c.name << " at " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    }
}

// Opened in a wide room, then the room shrinks (and moves, as a window dragged to the other
// edge does): each shown pop-up follows into what is left. Widened again, a pop-up reopens
// whole where it was kept.
TEST_F(PopUpPlacementTest, ShownPopUpsFollowTheRoomAsItShrinksOrMovesAndReopenWhole)
{
    for (const Kind &kind : kinds) {
        placeRoom(1600, Edge::Left);
        QWidget *popup = kind.open();
        ASSERT_NE(popup, nullptr) << kind.name;
        for (const int width : {800, 533, 400}) {
            for (const Edge edge : {Edge::Right, Edge::Left}) {
                placeRoom(width, edge);
                EXPECT_TRUE(reachable(popup, reach())) << kind.name << " after the room went " << width << " wide";
            }
        }
        closeAll();
        placeRoom(1600, Edge::Left);
        popup = kind.open();
        EXPECT_TRUE(reachable(popup, reach())) << kind.name << " reopened";
        closeAll();
    }
}

// The room across two monitors, the second one shorter: each pop-up dragged onto the room's part
// on the second monitor stays where it was put, and one on the first monitor's part stays when
// the room moves so far that the window's own screen changes. Lowered past the shorter monitor's
// bottom, the room's part there is shorter: a pop-up low on it moves up just enough, or, taller
// than that part, across onto the first monitor.
TEST_F(PopUpPlacementTest, APopUpStaysOnTheRoomsPartOnEitherScreen)
{
    CLASSROOM_NEEDS_TWO_SCREENS("TwoScreens.PopUpPlacementTest.*");
    const QRect second = QGuiApplication::screens().at(1)->availableGeometry();
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        placeRoom(1600, Edge::Left);
        QWidget *popup = kind.open();
        ASSERT_NE(popup, nullptr);
        const QPoint onSecond = stage->mapFromGlobal(second.topLeft() + QPoint(20, 20));
        popup->move(onSecond);
        EXPECT_EQ(popup->pos(), onSecond);
        popup->move(20, 20);
        stage->move(second.left() - stage->width() / 2 + 100, stage->y());
        QApplication::processEvents();
        ASSERT_EQ(stage->screen(), QGuiApplication::screens().at(1));
        EXPECT_EQ(popup->pos(), QPoint(20, 20));

        placeRoom(1600, Edge::Left, second.bottom() + 1 - kRoomHeight + 100);
        const QPoint low(stage->mapFromGlobal(second.topLeft()).x() + 20, kRoomHeight - popup->height());
        popup->move(low);
        EXPECT_TRUE(reachable(popup, reach()));
        const QPoint secondEnd = stage->mapFromGlobal(second.bottomLeft());
        EXPECT_EQ(popup->pos(), popup->height() <= secondEnd.y() + 1 ? QPoint(low.x(), secondEnd.y() + 1 - popup->height())
                                                                     : QPoint(secondEnd.x() - popup->width(), low.y()));
        closeAll();
    }
}

// A drop-down placed at fixed coordinates keeps them where it fits and moves only as far as it
// must where it would stick out.
TEST_F(PopUpPlacementTest, ADropDownKeepsItsPlaceWhereItFits)
{
    placeRoom(800, Edge::Left);
    auto *anchor = new QWidget(stage.get());
    anchor->setGeometry(100, 100, 50, 20);
    anchor->show();
    QWidget *menu = DropDownOpener::instance(nullptr, [] {
        auto *made = new QWidget;
        made->setFixedSize(114, 90);
        return made;
    }, anchor);
    DropDownOpener::openAt(menu, anchor, QPoint(0, anchor->height()));
    EXPECT_EQ(menu->pos(), QPoint(100, 120));
    anchor->move(760, 500);
    menu->hide();
    DropDownOpener::openAt(menu, anchor, QPoint(0, anchor->height()));
    const QPoint reachEnd = stage->mapFromGlobal((screenArea() & onScreen(stage.get())).bottomRight());
    EXPECT_EQ(menu->pos(), QPoint(reachEnd.x() + 1 - 114, reachEnd.y() + 1 - 90));
    delete menu;
}

// Escape closes the front-most pop-up only: a question by its close area (no answer), then the
// tool window beneath it; a question without a close area by its "No"; a menu that closes on a
// press outside; a box with neither a close area nor a "No" keeps Escape from what lies beneath.
TEST_F(PopUpPlacementTest, EscapeClosesTheFrontMostToolWindowQuestionOrMenu)
{
    placeRoom(1000, Edge::Left);
    const auto escape = [](QWidget *at) { QTest::keyClick(at, Qt::Key_Escape); };

    UIManageRoomWin *settings = UIManageRoomWin::show();
    int no = 0, answeredNo = 0;
    UIAlert::showYesAndNo(QStringLiteral("Leave the classroom?"), QString(), {}, [&] {
        ++no;
        answeredNo += UIAlert::answered() ? 1 : 0;
    });
    escape(UIAlert::win());
    EXPECT_FALSE(UIAlert::isShowing());
    EXPECT_EQ(no, 1);
    EXPECT_EQ(answeredNo, 0);
    EXPECT_TRUE(UIManageRoomWin::isShown());
    escape(settings);
    EXPECT_FALSE(UIManageRoomWin::isShown());

    UIAlert::showYesAndNo(QStringLiteral("Leave the classroom?"), QString(), {}, [&] {
        ++no;
        answeredNo += UIAlert::answered() ? 1 : 0;
    }, 0, false);
    escape(stage.get());
    EXPECT_FALSE(UIAlert::isShowing());
    EXPECT_EQ(answeredNo, 1);

    QWidget *menu = openFileMenu();
    ASSERT_NE(menu, nullptr);
    escape(menu);
    EXPECT_TRUE(menu->isHidden());
    EXPECT_TRUE(UIShareFileWin::win()->isVisible());
    escape(stage.get());
    EXPECT_FALSE(UIShareFileWin::win()->isVisible());

    UIManageRoomWin::show();
    UIAlert::show(QStringLiteral("Saved"), QString(), {}, {}, nullptr, 0, QString(), QString(), false, false);
    escape(stage.get());
    EXPECT_TRUE(UIAlert::isShowing());
    EXPECT_TRUE(UIManageRoomWin::isShown());
    UIAlert::close();
}

// The connection tip has no Escape of its own. The program keeps it hidden, so a user sees the
// tool window as the front-most pop-up and Escape closes it; a tip that did show in front would
// keep Escape from the window it covers.
TEST_F(PopUpPlacementTest, EscapeActsOnlyOnThePopUpAUserSeesInFront)
{
    placeRoom(1000, Edge::Left);
    for (const bool tipShown : {false, true}) {
        SCOPED_TRACE(tipShown ? "tip shown" : "tip hidden");
        UIManageRoomWin::show();
        UITips::show(QStringLiteral("Loading the room"), false)->setVisible(tipShown);
        QTest::keyClick(stage.get(), Qt::Key_Escape);
        EXPECT_EQ(UIManageRoomWin::isShown(), tipShown);
        ASSERT_NE(UITips::win(), nullptr);
        EXPECT_EQ(UITips::win()->isVisible(), tipShown);
        UITips::close();
        UIManageRoomWin::close();
    }
}

// Pictures of the room with each pop-up, in the narrow room at the left of the screen and in the
// room that reaches past the screen's right edge.
TEST_F(PopUpPlacementTest, PicturesOfThePopUpsInANarrowAndAnOverhangingRoom)
{
    for (const char *language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        for (const int width : {533, 1600}) {
            placeRoom(width, width == 1600 ? Edge::Right : Edge::Left);
            for (const Kind &kind : kinds) {
                ASSERT_NE(kind.open(), nullptr);
                const QString name = QString::fromLatin1(kind.name).replace(QLatin1Char(' '), QLatin1Char('_'));
                EXPECT_TRUE(testsupport::savePicture(stage.get(),
                                                     QStringLiteral("popup_%1_room%2_%3").arg(name).arg(width).arg(language)));
                closeAll();
            }
        }
    }
}
