/*
 * Clicks rows of the stage and wall layout menus and checks the events they send, the refusals
 * they raise and how the rows look. A typical test brings the room to a mode and a layout, puts
 * users on the stage or the wall, empties the list of sent events and then picks a row by its
 * layout value. The outcome is read from the last event sent, the alert window and the room model.
 * The alert window and the application's style sheet outlive a single case, so tests that touch
 * them delete or restore them.
 */
#include "VideoLayoutFixture.h"

#include "common/UIAlert.h"
#include "support/ClickGestures.h"
#include "skins/AppStyleSheet.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideoLayoutMenu.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "video/layout/VideoLayoutGrid.h"

#include <QApplication>
#include <QLabel>

#include <cmath>
#include <memory>

// Keeps a stage, a wall and a menu for each, over a room with layout "6" on the stage and "9" on
// the wall. The menus are handed no pointer to the areas, yet their refusals depend on the users
// shown there, so both areas have to exist while rows are clicked.
class VideoLayoutMenuTest : public VideoLayoutTest
{
protected:
    void SetUp() override
    {
        VideoLayoutTest::SetUp();
        self->setRoomAdmin(1);
        room->setRoomLayout(QStringLiteral("6"));
        room->setVideosLayout(QStringLiteral("9"));
        stage = std::make_unique<UIVideoLayoutArea>();
        wall = std::make_unique<UIVideosLayoutArea>();
        stageMenu = UIVideoLayoutMenu::showUnder(VideoLayoutFamily::Stage, nullptr, nullptr);
        wallMenu = UIVideoLayoutMenu::showUnder(VideoLayoutFamily::Wall, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The menus and the alert are raw pointers and are deleted by hand, before the areas and
        // the base fixture go. When no alert was raised the delete gets a null pointer and has no
        // effect.
        delete stageMenu;
        delete wallMenu;
        delete UIAlert::win();
        wall.reset();
        stage.reset();
        VideoLayoutTest::TearDown();
    }
    // Adds users straight to the selected grid, past the model's video list, so a test sets the
    // number shown by itself. Calls add up: the grid must be emptied first if `users` is to be the
    // total.
    void showOnStage(int users)
    {
        for (int k = 1; k <= users; ++k)
            stage->selectedLayout()->addVideoUser(makeUser(QStringLiteral("s%1").arg(k), QStringLiteral("S"), k));
    }
    void showOnWall(int users)
    {
        for (int k = 1; k <= users; ++k)
            wall->selectedLayout()->addVideoUser(makeUser(QStringLiteral("w%1").arg(k), QStringLiteral("W"), k));
    }
    // With nothing sent this is a null QString, which Qt counts equal to an empty one, so "" in
    // the case tables reads as "no request".
    QString lastType() const { return sent.isEmpty() ? QString() : sent.last()->type(); }
    bool refused() const { return UIAlert::win() && UIAlert::win()->isVisible(); }

    std::unique_ptr<UIVideoLayoutArea> stage;
    std::unique_ptr<UIVideosLayoutArea> wall;
    UIVideoLayoutMenu *stageMenu = nullptr;
    UIVideoLayoutMenu *wallMenu = nullptr;
};

// In discussion mode a pick is weighed against the users shown: with five on the stage "4" is
// refused and "9" requested, while four users still fit "4". Picking the layout in use, "6",
// neither sends nor refuses.
TEST_F(VideoLayoutMenuTest, TheStageMenuRequestsModeLayoutOrRefusesAShrink)
{
    struct Case { double mode; int shown; const char *pick; const char *sentType; const char *layout; bool refusal; };
    const Case cases[] = {
        // Outside discussion mode every pick asks for the mode, whatever the stage shows.
        {0, 5, "1", "changeModeEvent", "1", false},
        {2, 0, "9", "changeModeEvent", "9", false},
        {std::nan(""), 0, "4", "changeModeEvent", "4", false},
        // In discussion mode with layout "6".
        {1, 0, "6", "", "", false},
        {1, 5, "4", "", "", true},
        {1, 5, "9", "changeLayoutEvent", "9", false},
        {1, 4, "4", "changeLayoutEvent", "4", false},
        {1, 1, "1", "changeLayoutEvent", "1", false},
        {1, 2, "1", "", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.shown << " shown, pick " << c.pick);
        // Without this the users of earlier cases would stay, and a case with 4 shown would be
        // judged by a larger number.
        stage->removeAllVideoUser();
        showOnStage(c.shown);
        room->setRoomMode(c.mode);
        // Emptied after the mode is set, so that only events caused by the click are counted. The
        // old alert goes too, or the refusal of one case would still be visible in the next.
        sent.clear();
        delete UIAlert::win();
        // The click of the case before has hidden the menu; this shows it again, and the result is
        // dropped because `stageMenu` already points to it.
        UIVideoLayoutMenu::showUnder(VideoLayoutFamily::Stage, nullptr, nullptr);
        stageMenu->clickRow(QString::fromLatin1(c.pick));
        EXPECT_FALSE(stageMenu->isVisible());
        EXPECT_EQ(lastType(), QString::fromLatin1(c.sentType));
        if (!sent.isEmpty()) {
            EXPECT_EQ(sentField(QStringLiteral("layout")), QString::fromLatin1(c.layout));
            EXPECT_EQ(sentField(QStringLiteral("operatorID")), QStringLiteral("7"));
            if (lastType() == QLatin1String("changeModeEvent")) {
                EXPECT_EQ(sentField(QStringLiteral("roomMode")), QStringLiteral("1"));
            }
        }
        EXPECT_EQ(refused(), c.refusal);
        // NaN is unequal even to itself, so the case with a NaN mode needs the isnan branch.
        EXPECT_TRUE(room->roomMode() == c.mode || std::isnan(c.mode)) << "the stage menu changes no mode itself";
    }
}

// Leaving discussion mode through the wall menu changes the model before any answer arrives,
// unlike the stage menu, which only asks. The room's wall layout stays "9" meanwhile, which is why
// picking "9" in the table below sends nothing.
TEST_F(VideoLayoutMenuTest, TheWallMenuSwitchesIntoTheWallAtOnceOrRequestsALayout)
{
    // From discussion mode: the list and the wall empty, the mode is 2 at once, one request.
    room->setRoomMode(1);
    model->videoList()->setItems({entry("a", 1), entry("b", 2)});
    showOnWall(3);
    sent.clear();
    wallMenu->clickRow(QStringLiteral("4"));
    EXPECT_EQ(sent.size(), 1);
    EXPECT_EQ(lastType(), QStringLiteral("changeModeEvent"));
    EXPECT_EQ(sentField(QStringLiteral("roomMode")), QStringLiteral("2"));
    EXPECT_EQ(sentField(QStringLiteral("layout")), QStringLiteral("4"));
    EXPECT_EQ(room->roomMode(), 2);
    EXPECT_EQ(model->videoList()->size(), 0);
    EXPECT_EQ(wall->selectedLayout()->countVideoUsers(), 0);

    struct Case { int shown; const char *pick; const char *sentType; bool refusal; };
    const Case cases[] = {
        {5, "9", "", false}, {5, "4", "", true}, {5, "6", "changeVideosLayoutEvent", false},
        {4, "4", "changeVideosLayoutEvent", false}, {0, "25", "changeVideosLayoutEvent", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " shown, pick " << c.pick);
        // Each case has to start from an empty wall: if the five users of the second case were
        // still there, the next five would make more than six, and its pick of "6" would be
        // refused.
        wall->changeVideosLayout();
        showOnWall(c.shown);
        sent.clear();
        delete UIAlert::win();
        wallMenu->clickRow(QString::fromLatin1(c.pick));
        EXPECT_EQ(lastType(), QString::fromLatin1(c.sentType));
        EXPECT_EQ(refused(), c.refusal);
    }
}

TEST_F(VideoLayoutMenuTest, RowsShowTheLayoutInUseAndClicksNeedManagementRights)
{
    room->setRoomMode(1);
    // Collects the picture names of the marked rows. Comparing the whole list proves that one row
    // is marked and no other.
    auto selectedRows = [](const UIVideoLayoutMenu *menu) {
        QStringList rows;
        for (int i = 0; i < menu->rowCount(); ++i)
            if (menu->isRowSelected(i))
                rows << menu->rowImage(i)->property("imageName").toString();
        return rows;
    };
    EXPECT_EQ(stageMenu->rowCount(), 4);
    EXPECT_EQ(wallMenu->rowCount(), 10);
    EXPECT_EQ(selectedRows(stageMenu), QStringList{QStringLiteral("ICO_VIDEO_6_HOVER")});
    EXPECT_TRUE(selectedRows(wallMenu).isEmpty());
    room->setRoomMode(2);
    EXPECT_TRUE(selectedRows(stageMenu).isEmpty());
    EXPECT_EQ(selectedRows(wallMenu), QStringList{QStringLiteral("ICO_VIDEO_9_HOVER")});
    // "1" is also the beginning of "16", so these two values show that a row is matched by its
    // full value.
    for (const char *value : {"1", "16"}) {
        room->setVideosLayout(QString::fromLatin1(value));
        EXPECT_EQ(selectedRows(wallMenu), QStringList{QStringLiteral("ICO_VIDEO_") + value + "_HOVER"});
    }
    // VideoLayoutSpec::select falls back to the single cell for "06", but the menu marks no row
    // for it, not even the one for "1".
    room->setVideosLayout(QStringLiteral("06"));
    EXPECT_TRUE(selectedRows(wallMenu).isEmpty());
    EXPECT_EQ(wallMenu->rowLabel(2)->text(), QStringLiteral("UIRoom_VideosLayout4"));
    EXPECT_EQ(wallMenu->rowBox(0)->height(), 40);

    // Without management rights a click does nothing and the icons are grey.
    self->setRoomAdmin(0);
    EXPECT_TRUE(stageMenu->rowImage(0)->property("grey").toBool());
    sent.clear();
    UIVideoLayoutMenu::showUnder(VideoLayoutFamily::Stage, nullptr, nullptr);
    // In this state, discussion mode with layout "6" and an empty stage, a click on "9" would send
    // a layout request if the user had the rights, so the silence comes from the missing rights
    // alone.
    room->setRoomMode(1);
    stageMenu->clickRow(QStringLiteral("9"));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(stageMenu->isVisible());
    self->setRoomAdmin(1);
    EXPECT_FALSE(stageMenu->rowImage(0)->property("grey").toBool());
}

// The rows wear the sheet's menu classes and nothing over them: a changed class shows at once.
TEST_F(VideoLayoutMenuTest, RowColoursComeFromTheStyleSheetsMenuClasses)
{
    const QString before = qApp->styleSheet();
    // The added rules come last, so they win over the sheet's own rules of equal weight. The ~=
    // selector matches whole words, so memuBox does not catch a box whose class is memuBoxHover.
    qApp->setStyleSheet(AppStyleSheet::qtStyleSheet()
                        + QStringLiteral("*[styleClass~=\"memuBox\"] { background-color: #00FF00; }"
                                         "*[styleClass~=\"memuBoxHover\"] { background-color: #FF0000; }"
                                         "*[styleClass~=\"memuLabel\"] { color: #0000FF; }"
                                         "*[styleClass~=\"memuLabelHover\"] { color: #FFFF00; }"));
    room->setRoomMode(1);
    stageMenu->show();
    int selected = 0;
    for (int i = 0; i < stageMenu->rowCount(); ++i) {
        SCOPED_TRACE(i);
        QFrame *box = stageMenu->rowBox(i);
        // Style sheet colours reach a widget when it is polished; the label's palette is read
        // directly below and would otherwise risk holding old colours.
        box->ensurePolished();
        stageMenu->rowLabel(i)->ensurePolished();
        const bool on = stageMenu->isRowSelected(i);
        selected += on ? 1 : 0;
        const QImage picture = box->grab().toImage();
        EXPECT_EQ(picture.pixelColor(picture.width() - 2, picture.height() - 2), on ? QColor(Qt::red) : QColor(Qt::green));
        EXPECT_EQ(stageMenu->rowLabel(i)->palette().color(QPalette::WindowText), on ? QColor(Qt::yellow) : QColor(Qt::blue));
    }
    // Layout "6" marks one row, so both the hover and the plain colours have been compared by now.
    EXPECT_EQ(selected, 1);
    qApp->setStyleSheet(before);
}

// A row asks for its layout on a left click alone: a right click, or a press dragged off the row,
// sends nothing.
TEST_F(VideoLayoutMenuTest, ARowActsOnALeftClickAlone)
{
    // Outside the stage and the wall, with no layout in use, every row asks.
    room->setRoomMode(0);
    // An empty layout matches no row. Were the wall still at "9", its row would send nothing once
    // the mode is 2, and the check would fail there.
    room->setRoomLayout(QString());
    room->setVideosLayout(QString());
    for (UIVideoLayoutMenu *menu : {stageMenu, wallMenu}) {
        for (int row = 0; row < menu->rowCount(); ++row) {
            SCOPED_TRACE(testing::Message() << (menu == stageMenu ? "stage" : "wall") << " row " << row);
            testsupport::expectOnlyALeftClickActs(
                menu->rowBox(row), [this] { sent.clear(); }, [this] { return !sent.isEmpty(); });
        }
    }
}
