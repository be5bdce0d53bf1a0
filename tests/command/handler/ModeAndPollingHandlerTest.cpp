// Room modes, layouts and video polling applied on one client: what each grid shows, the own
// camera, the one notice of a mode change and the renewed user list.
#include "command/handler/RoomFlowFixture.h"

#include "command/handler/ChangeLayoutHandlerCommand.h"
#include "command/handler/ChangeModeHandlerCommand.h"
#include "command/handler/HoldVideoHandlerCommand.h"
#include "command/handler/HugVideoHandlerCommand.h"
#include "command/handler/PollingHandlerCommand.h"
#include "common/PopUpManager.h"
#include "event/PollingEvent.h"
#include "platform/amf/ExternalizableClasses.h"
#include "video/UIVideoListItem.h"
#include "video/VideoView.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "video/layout/VideoLayoutGrid.h"
#include "view/picker/UIPollingWin.h"
#include "view/picker/UIUserListWin.h"
#include "view/picker/UIUsersListWin.h"
#include "view/picker/UserPickerItem.h"
#include "view/right/UIRight.h"
#include "view/room/UIRoom.h"
#include "vo/FieldSource.h"
#include "vo/User.h"

#include "RoomVideoCells.h"

#include <QCheckBox>
#include <QMap>

#include <algorithm>

namespace {

QString shownIn(const VideoLayoutArea &area, int cell)
{
    const UIVideoListItem *item = area.selectedLayout()->getUIVideoListItem(cell);
    return item ? item->userId() : QStringLiteral("<no cell>");
}

} // namespace

class ModeFlowTest : public RoomFlowTest
{
protected:
    void SetUp() override
    {
        RoomFlowTest::SetUp();
        model->userList()->append(userRecord(QStringLiteral("u1"), QStringLiteral("c1"), QStringLiteral("isUser"), 1, 1));
        model->userList()->append(userRecord(QStringLiteral("u2"), QStringLiteral("c2"), QStringLiteral("isUser"), 1, 2));
        model->userList()->append(userRecord(QStringLiteral("t1"), QStringLiteral("c0"), QStringLiteral("isServer")));
        room->setRoomLayout(QStringLiteral("4"));
        room->setVideosLayout(QStringLiteral("6"));
        roomView = std::make_unique<UIRoom>();
        right = std::make_unique<UIRight>();
        // The panels hold a chat of their own; the lines of these tests are read from the fixture's.
        model->setUiMessage(chat.get());
        stagePtr = std::make_unique<UIVideoLayoutArea>();
        wallPtr = std::make_unique<UIVideosLayoutArea>();
    }

    void TearDown() override
    {
        wallPtr.reset();
        stagePtr.reset();
        right.reset();
        roomView.reset();
        RoomFlowTest::TearDown();
    }

    // A mode change as the mode buttons send it: the way back to teaching mode names no
    // operator, the others name their sender.
    void changeMode(double mode, const QString &layout, const platform::Value &videoUsers, const QString &operatorID = QStringLiteral("t1"))
    {
        platform::Value change = record({{"operatorType", QStringLiteral("isServer")}, {"roomMode", mode}, {"layout", layout}, {"users", videoUsers}});
        if (mode != 0)
            change.set(QStringLiteral("operatorID"), operatorID);
        runHandler<ChangeModeHandlerCommand>(QStringLiteral("changeModeHandlerEvent"), change);
    }

    std::unique_ptr<UIRoom> roomView;
    std::unique_ptr<UIRight> right;
    std::unique_ptr<UIVideoLayoutArea> stagePtr;
    std::unique_ptr<UIVideosLayoutArea> wallPtr;
    UIVideoLayoutArea &stage() { return *stagePtr; }
    UIVideosLayoutArea &wall() { return *wallPtr; }
};

TEST_F(ModeFlowTest, ModeChangesBuildTheirGridAndRenewTheUserList)
{
    model->setCurrentMicUser(self);
    changeMode(1, QStringLiteral("9"), users({videoUser(QStringLiteral("u1"), 2), videoUser(QStringLiteral("u2"), 9, QStringLiteral("0"))}));

    EXPECT_EQ(room->roomMode(), 1);
    EXPECT_EQ(room->roomLayout(), QStringLiteral("9"));
    EXPECT_EQ(stage().cellCount(), 9);
    EXPECT_EQ(shownIn(stage(), 2), QStringLiteral("u1"));
    EXPECT_EQ(shownIn(stage(), 9), QStringLiteral("u2"));
    EXPECT_FALSE(model->currentMicUser());
    // The old mode's camera stopped, the speaker left the floor, and the own cell publishes again.
    EXPECT_EQ(published, (QStringList{QStringLiteral("stop"), QStringLiteral("publish")}));
    EXPECT_EQ(self->videoFlag(), 1);
    EXPECT_EQ(self->onMic(), 2);
    EXPECT_EQ(listed("videoFlag"), (QStringList{"u1=1", "u2=1", "t1=0"}));
    EXPECT_EQ(listed("onMic"), (QStringList{"u1=0", "u2=0", "t1=0"}));
    EXPECT_EQ(listed("micNO"), (QStringList{"u1=999999999", "u2=999999999", "t1=999999999"}));
    EXPECT_EQ(listed("pollingTime"), (QStringList{"u1=5", "u2=0", "t1="}));
    ASSERT_EQ(chat->lineCount(), 1);
    EXPECT_TRUE(chatLines().first().startsWith(
        QStringLiteral("<Public_System><ChangeModeHandlerCommand_ChangeMode>[<Public_ServerTitle>|<Public_ModeTitle1>]")));

    // The wall: the stage is emptied, the wall shows its layout.
    changeMode(2, QStringLiteral("2"), users({videoUser(QStringLiteral("t1"), 1)}));
    EXPECT_EQ(stage().countVideoUsers(), 0);
    EXPECT_EQ(wall().cellCount(), 2);
    EXPECT_EQ(shownIn(wall(), 1), QStringLiteral("t1"));
    EXPECT_EQ(listed("videoFlag"), (QStringList{"u1=0", "u2=0", "t1=1"}));
    EXPECT_EQ(chat->lineCount(), 2);
}

// A cell's video shown enlarged goes with the grid it came from: a mode change closes the
// pop-up (full screen left) and stops its stream.
TEST_F(ModeFlowTest, AModeChangeClosesTheEnlargedVideoOfACell)
{
    changeMode(1, QStringLiteral("4"), users({videoUser(QStringLiteral("u1"), 1)}));
    const UIVideoListItem *cell = stage().selectedLayout()->getUIVideoListItem(1);
    ASSERT_TRUE(cell && cell->minVideo());
    QWidget app;
    app.resize(1024, 768);
    PopUpManager::setApplication(&app);
    for (const char *size : {"1.5", "max"}) {
        cell->minVideo()->openZoomVideo(QString::fromLatin1(size), false);
        VideoView *zoom = VideoView::winVideoView();
        ASSERT_TRUE(zoom && zoom->isVisibleTo(&app)) << size;
        changeMode(2, QStringLiteral("2"), users({videoUser(QStringLiteral("u1"), 1)}));
        EXPECT_FALSE(zoom->isVisibleTo(&app)) << size;
        EXPECT_EQ(zoom->user(), nullptr) << size;
        EXPECT_EQ(VideoView::zoomSize(), QStringLiteral("1")) << size;
        EXPECT_FALSE(app.isFullScreen()) << size;
        changeMode(1, QStringLiteral("4"), users({videoUser(QStringLiteral("u1"), 1)}));
        cell = stage().selectedLayout()->getUIVideoListItem(1);
        ASSERT_TRUE(cell && cell->minVideo());
    }
    // With the pop-up closed already, a mode change leaves a full screen of the user's own.
    app.showFullScreen();
    changeMode(2, QStringLiteral("2"), users({videoUser(QStringLiteral("u1"), 1)}));
    EXPECT_TRUE(app.isFullScreen());
    VideoView::destroyZoomForTesting();
    PopUpManager::setApplication(nullptr);
}

// Each picker chooses for one grid: a mode change that takes its grid away closes it, so that no
// picker is left open over a grid it no longer chooses for, ticked as the old grid was.
TEST_F(ModeFlowTest, APickerClosesWithTheGridItChoosesFor)
{
    enum Picker { Stage, Wall };
    const struct {
        Picker picker;
        double from, to;
        bool staysOpen;
    } cases[] = {
        {Stage, 1, 2, false}, {Stage, 1, 0, false}, {Stage, 1, 1, true},
        {Wall, 2, 1, false},  {Wall, 2, 0, false},  {Wall, 2, 2, true},
    };
    const auto cellOfU1 = users({videoUser(QStringLiteral("u1"), 1, QStringLiteral("0"))});
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.picker == Stage ? "stage" : "wall") + " picker, mode " + std::to_string(int(c.from))
                     + " to " + std::to_string(int(c.to)));
        changeMode(c.from, QStringLiteral("4"), cellOfU1);
        c.picker == Stage ? (void)UIUserListWin::show() : (void)UIUsersListWin::show();
        UserPickerWin *picker = c.picker == Stage ? static_cast<UserPickerWin *>(UIUserListWin::win())
                                                  : static_cast<UserPickerWin *>(UIUsersListWin::win());
        ASSERT_TRUE(picker->rowOf(QStringLiteral("u1"))->cbID()->isChecked());
        changeMode(c.to, QStringLiteral("4"), cellOfU1);
        EXPECT_EQ(c.picker == Stage ? UIUserListWin::isShown() : UIUsersListWin::isShown(), c.staysOpen);
        UIUserListWin::close();
        UIUsersListWin::close();
    }
    delete UIUserListWin::win();
    delete UIUsersListWin::win();
}

TEST_F(ModeFlowTest, TheWallOpensThePollingWindowOnlyForTheSwitcherWhilePollingRuns)
{
    room->setPollingFlag(1);
    changeMode(2, QStringLiteral("4"), users({}), QStringLiteral("t1"));
    EXPECT_FALSE(UIPollingWin::isShown());
    // The own switch, as an assistant.
    model->updateUserListEntry(QStringLiteral("u1"), [](User &user) { user.setRoomAdmin(1); });
    changeMode(2, QStringLiteral("4"), users({}), QStringLiteral("u1"));
    EXPECT_TRUE(UIPollingWin::isShown());
    delete UIPollingWin::win();
}

TEST_F(ModeFlowTest, ThePresenterRepublishesInTeachingModeLaterInACluster)
{
    self->setUserType(QStringLiteral("isServer"));
    changeMode(0, QString(), users({}));
    EXPECT_EQ(published, (QStringList{QStringLiteral("stop"), QStringLiteral("publish")}));

    published.clear();
    model->setIsCluster(true);
    changeMode(0, QString(), users({}));
    EXPECT_EQ(published, (QStringList{QStringLiteral("stop"), QStringLiteral("stop")}));
    clock.advance(2999);
    EXPECT_EQ(published.size(), 2);
    clock.advance(1);
    EXPECT_EQ(published.last(), QStringLiteral("publish"));
    EXPECT_TRUE(chatLines().last().contains(QStringLiteral("<Public_ModeTitle0>")));

    // A stop within the pause (the room goes to the stage), and the leaving of the room, end
    // the wait: nothing is published afterwards.
    changeMode(0, QString(), users({}));
    clock.advance(1000);
    changeMode(1, QStringLiteral("4"), users({}));
    published.clear();
    clock.advance(10000);
    EXPECT_FALSE(published.contains(QStringLiteral("publish")));
    changeMode(0, QString(), users({}));
    model->disconnect(QString());
    published.clear();
    clock.advance(10000);
    EXPECT_FALSE(published.contains(QStringLiteral("publish")));
}

TEST_F(ModeFlowTest, LayoutChangesFollowTheRoomsModeAndPostNothing)
{
    room->setRoomMode(1);
    stage().changeVideoLayout();
    UIUserListWin::show();
    runHandler<ChangeLayoutHandlerCommand>(
        QStringLiteral("changeVideosLayoutHandlerEvent"),
        record({{"layout", QStringLiteral("9")},
                {"users", users({videoUser(QStringLiteral("u2"), 6), videoUser(QStringLiteral("t1"), 1, QStringLiteral("0"))})}}));
    EXPECT_EQ(room->roomLayout(), QStringLiteral("9"));
    EXPECT_EQ(room->videosLayout(), QStringLiteral("6"));
    EXPECT_EQ(shownIn(stage(), 6), QStringLiteral("u2"));
    EXPECT_EQ(wall().countVideosUsers(), 0);
    EXPECT_EQ(chat->lineCount(), 0);
    // The picker's rows take the polling times; only fixed videos are ticked.
    EXPECT_FALSE(UIUserListWin::win()->rowOf(QStringLiteral("u2"))->cbID()->isChecked());
    EXPECT_EQ(UIUserListWin::win()->rowOf(QStringLiteral("u2"))->user()->pollingTime(), QStringLiteral("5"));
    EXPECT_TRUE(UIUserListWin::win()->rowOf(QStringLiteral("t1"))->cbID()->isChecked());
    delete UIUserListWin::win();
}

TEST_F(ModeFlowTest, ALayoutChangeInTeachingModeGivesTheSpeakerTheCameraBack)
{
    room->setRoomMode(0);
    model->setCurrentMicUser(self);
    runHandler<ChangeLayoutHandlerCommand>(QStringLiteral("changeLayoutHandlerEvent"),
                                           record({{"layout", QStringLiteral("9")}, {"users", users({})}}));
    EXPECT_EQ(room->roomLayout(), QStringLiteral("4"));
    EXPECT_EQ(published, (QStringList{QStringLiteral("stop"), QStringLiteral("publish")}));
    EXPECT_EQ(listed("micNO"), (QStringList{"u1=999999999", "u2=999999999", "t1=999999999"}));

    published.clear();
    model->setCurrentMicUser(nullptr);
    runHandler<ChangeLayoutHandlerCommand>(QStringLiteral("changeLayoutHandlerEvent"), record({{"layout", QStringLiteral("9")}}));
    EXPECT_EQ(published, QStringList{QStringLiteral("stop")});
}

TEST_F(ModeFlowTest, StageCellCount)
{
    room->setRoomLayout(QString());
    EXPECT_EQ(model->getLayoutNum(), 6);
    room->setRoomLayout(QStringLiteral("9"));
    EXPECT_EQ(model->getLayoutNum(), 9);
    room->setRoomLayout(QStringLiteral("many"));
    EXPECT_EQ(model->getLayoutNum(), 0);
}

// Polling exchanges the cells of the grid the room shows: the stage in discussion mode, the
// wall in wall mode.
class PollingFlowTest : public ModeFlowTest, public testing::WithParamInterface<double>
{
protected:
    void SetUp() override
    {
        ModeFlowTest::SetUp();
        room->setRoomMode(GetParam());
        grid().changeLayout();
    }

    VideoLayoutArea &grid()
    {
        if (GetParam() == 2)
            return wall();
        return stage();
    }

    // The users as the presenter's client sends them: a list collection, relayed as it is.
    void step(const platform::Value &videoUsers)
    {
        runHandler<PollingHandlerCommand>(QStringLiteral("pollingHandlerEvent"),
                                          record({{"users", platform::amf::makeArrayCollection(videoUsers.items())}}));
    }
};

INSTANTIATE_TEST_SUITE_P(StageAndWall, PollingFlowTest, testing::Values(1.0, 2.0),
                         [](const testing::TestParamInfo<double> &info) { return info.param == 2 ? "Wall" : "Stage"; });

TEST_P(PollingFlowTest, StartPostsItsNoticeAndChangesNoCell)
{
    grid().addUser(videoUser(QStringLiteral("u2"), 1));
    runHandler<PollingHandlerCommand>(QStringLiteral("startPollingHandlerEvent"), record({{"pollingLength", 30}}));
    EXPECT_EQ(room->pollingFlag(), 1);
    EXPECT_EQ(room->pollingLength(), 30);
    EXPECT_EQ(shownIn(grid(), 1), QStringLiteral("u2"));
    EXPECT_EQ(listed("micNO"), (QStringList{"u1=1", "u2=2", "t1=999999999"}));
    EXPECT_TRUE(chatLines().first().startsWith(QStringLiteral("<Public_System><PollingHandlerCommand_StartPolling>")));
}

TEST_P(PollingFlowTest, AStepKeepsUnchangedCellsAndExchangesTheOthers)
{
    grid().addUser(videoUser(QStringLiteral("t1"), 1, QStringLiteral("0")));
    grid().addUser(videoUser(QStringLiteral("u2"), 2));
    const UIVideoListItem *kept = grid().selectedLayout()->getUIVideoListItem(1);

    // t1 stays (other fields changed), u2 moves from cell 2 to 3, the own user enters cell 4.
    platform::Value renamed = videoUser(QStringLiteral("t1"), 1, QStringLiteral("0"));
    renamed.set(QStringLiteral("name"), QStringLiteral("new name"));
    step(users({renamed, videoUser(QStringLiteral("u2"), 3), videoUser(QStringLiteral("u1"), 4)}));
    EXPECT_EQ(grid().selectedLayout()->getUIVideoListItem(1), kept);
    EXPECT_NE(kept->user()->name(), QStringLiteral("new name"));
    EXPECT_EQ(shownIn(grid(), 2), QString());
    EXPECT_EQ(shownIn(grid(), 3), QStringLiteral("u2"));
    EXPECT_EQ(shownIn(grid(), 4), QStringLiteral("u1"));
    EXPECT_EQ(published, QStringList{QStringLiteral("publish")});
    EXPECT_EQ(self->onMic(), 2);
    EXPECT_EQ(listed("videoFlag"), (QStringList{"u1=1", "u2=1", "t1=1"}));

    // The own user leaves: the camera stops; an empty step empties fixed cells too.
    step(users({}));
    EXPECT_EQ(published, (QStringList{QStringLiteral("publish"), QStringLiteral("stop")}));
    EXPECT_EQ(self->onMic(), 0);
    EXPECT_EQ(grid().shownVideoCount(), 0);
    EXPECT_EQ(listed("videoFlag"), (QStringList{"u1=0", "u2=0", "t1=0"}));
}

TEST_P(PollingFlowTest, TheOwnUserEnteringAFixedCellDoesNotPublish)
{
    step(users({videoUser(QStringLiteral("u1"), 2, QStringLiteral("0"))}));
    EXPECT_EQ(shownIn(grid(), 2), QStringLiteral("u1"));
    EXPECT_TRUE(published.isEmpty());
}

TEST_P(PollingFlowTest, TheEndRemovesPolledVideosAndRefreshesThePollingWindow)
{
    self->setUserType(QStringLiteral("isServer"));
    UIPollingWin::show();
    grid().addUser(videoUser(QStringLiteral("t1"), 1, QStringLiteral("0")));
    grid().addUser(videoUser(QStringLiteral("u2"), 2));
    room->setPollingFlag(1);
    runHandler<PollingHandlerCommand>(QStringLiteral("endPollingHandlerEvent"), record({}));
    EXPECT_EQ(room->pollingFlag(), 0);
    EXPECT_EQ(shownIn(grid(), 1), QStringLiteral("t1"));
    EXPECT_EQ(shownIn(grid(), 2), QString());
    EXPECT_EQ(UIPollingWin::win()->row(QStringLiteral("t1")).pollingTime, QStringLiteral("0"));
    EXPECT_EQ(UIPollingWin::win()->row(QStringLiteral("u2")).pollingTime, QString());
    EXPECT_TRUE(chatLines().last().startsWith(QStringLiteral("<Public_System><PollingHandlerCommand_EndPolling>")));
    delete UIPollingWin::win();
}

TEST_P(PollingFlowTest, StepsInTeachingModeChangeNoCellButRenewTheList)
{
    grid().addUser(videoUser(QStringLiteral("u2"), 2));
    room->setRoomMode(0);
    step(users({videoUser(QStringLiteral("u1"), 1)}));
    EXPECT_EQ(shownIn(grid(), 2), QStringLiteral("u2"));
    EXPECT_EQ(shownIn(grid(), 1), QString());
    // Outside the grid modes the stage's content decides.
    const QString u2 = GetParam() == 1 ? QStringLiteral("u2=1") : QStringLiteral("u2=0");
    EXPECT_EQ(listed("videoFlag"), (QStringList{"u1=0", u2, "t1=0"}));
    EXPECT_EQ(listed("onMic"), (QStringList{"u1=0", "u2=0", "t1=0"}));
}

// A polling run as the presenter starts it: the room in `mode` with `layout`, the presenter ("u1")
// and the others as candidates, all ticked in his polling window, and, when asked, one more
// participant held by hand in cell 2 (in the room, not polled). Each poll runs his polling task,
// the server's cells and every client's polling handler, `pollingLength` seconds apart on the
// fake clock.
class PollingRunTest : public ModeFlowTest
{
protected:
    struct Case {
        double mode;
        const char *layout;
        int candidates;
        bool held;
    };

    void start(const Case &c)
    {
        room->setPollingFlag(0);
        roomView->executeTask();     // polling off: a new run
        model->tmpPollingList()->clear();
        model->videoList()->clear();
        room->setRoomMode(c.mode);
        c.mode == 2 ? room->setVideosLayout(QLatin1String(c.layout)) : room->setRoomLayout(QLatin1String(c.layout));
        grid = c.mode == 2 ? static_cast<VideoLayoutArea *>(&wall()) : &stage();
        grid->changeLayout();
        cells = QString::fromLatin1(c.layout).toInt();

        candidates = QStringList{QStringLiteral("u1")};
        for (int i = 2; i <= c.candidates; ++i)
            candidates << QStringLiteral("p%1").arg(i);
        model->userList()->clear();
        for (const QString &id : std::as_const(candidates))
            model->userList()->append(userRecord(id, QStringLiteral("c_") + id));
        server = devserver::RoomVideoCells();
        heldCell = 0;
        if (c.held) {
            platform::Value held = userRecord(QStringLiteral("h"), QStringLiteral("c_h"));
            held.set(QStringLiteral("pollingTime"), QStringLiteral("0"));
            held.set(QStringLiteral("videoIndex"), 2);
            model->userList()->append(held);
            grid->addUser(server.place(held, cells));
            heldCell = 2;
        }
        UIPollingWin *win = UIPollingWin::show();
        win->selectAll();
        runHandler<PollingHandlerCommand>(QStringLiteral("startPollingHandlerEvent"), record({{"pollingLength", 10}}));
        polledCells = cells - (c.held ? 1 : 0);
    }

    // One poll; false when it sent nothing. `shown` is then who the polled cells show.
    bool poll(QSet<QString> &shown)
    {
        clock.advance(10000);
        const qsizetype before = sent->size();
        roomView->polling();
        if (sent->size() != before + 1)
            return false;
        const platform::Value chosen = static_cast<const PollingEvent &>(*sent->last()).users;
        // The server's answer: its cells after the step.
        server.poll(chosen, cells);
        runHandler<PollingHandlerCommand>(QStringLiteral("pollingHandlerEvent"), record({{"users", server.list()}}));
        shown.clear();
        for (int cell = 1; cell <= cells; ++cell)
            if (cell != heldCell && !shownIn(*grid, cell).isEmpty())
                shown.insert(shownIn(*grid, cell));
        // No polled cell stays empty for a period while there are candidates for it.
        EXPECT_EQ(shown.size(), std::min(qsizetype(polledCells), candidates.size()));
        return true;
    }

    // Who entered the one polled cell at each of `polls` polls; fewer when a poll sent nothing
    // or left the cell with other than one.
    QStringList enterings(int polls)
    {
        QStringList entered;
        QSet<QString> shown;
        for (int i = 0; i < polls && poll(shown) && shown.size() == 1; ++i)
            entered << *shown.begin();
        return entered;
    }

    void SetUp() override
    {
        ModeFlowTest::SetUp();
        self->setUserType(QStringLiteral("isServer"));
        sent = capture(QStringLiteral("pollingEvent"));
    }
    void TearDown() override
    {
        delete UIPollingWin::win();
        ModeFlowTest::TearDown();
    }

    std::shared_ptr<QList<platform::events::EventPtr>> sent;
    VideoLayoutArea *grid = nullptr;
    int cells = 0;
    int polledCells = 0;
    int heldCell = 0;
    QStringList candidates;
    devserver::RoomVideoCells server;
};

// Over enough polls every candidate is shown, and the turns come round in the order of the last
// turn (the one who waited longest first), each round the same; a video held by hand keeps its
// cell.
TEST_F(PollingRunTest, PollingGivesEveryCandidateATurnInTheOrderOfTheLastTurn)
{
    QList<Case> cases;
    for (const char *layout : {"1", "2", "4"})
        for (int candidates : {3, 4, 7}) {
            cases.append({2, layout, candidates, false});
            if (QLatin1String(layout) != QLatin1String("2"))      // the stage has no two-cell layout
                cases.append({1, layout, candidates, false});
        }
    cases.append({2, "4", 7, true});
    cases.append({1, "4", 7, true});

    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1, %2 cells, %3 candidates%4")
                         .arg(c.mode).arg(QLatin1String(c.layout)).arg(c.candidates)
                         .arg(c.held ? QStringLiteral(", one held") : QString()).toStdString());
        start(c);

        // The polls at which each candidate entered a cell; -1 for never.
        QMap<QString, QList<int>> turns;
        const auto lastTurn = [&turns](const QString &id) { return turns.value(id).isEmpty() ? -1 : turns.value(id).last(); };
        QSet<QString> shown;
        const int polls = 3 * c.candidates;
        for (int poll = 0; poll < polls; ++poll) {
            SCOPED_TRACE(poll);
            QSet<QString> now;
            ASSERT_TRUE(this->poll(now));
            if (c.held) {
                EXPECT_EQ(shownIn(*grid, heldCell), QStringLiteral("h"));
            }
            EXPECT_FALSE(now.contains(QStringLiteral("h")));
            if (c.candidates <= polledCells) {
                EXPECT_EQ(now, QSet<QString>(candidates.begin(), candidates.end()));
                continue;
            }
            // Those who came in had waited at least as long as anyone left waiting.
            const QSet<QString> entered = now - shown;
            EXPECT_FALSE(entered.isEmpty());
            for (const QString &in : entered)
                for (const QString &waiting : candidates)
                    if (!now.contains(waiting) && !shown.contains(waiting)) {
                        EXPECT_LE(lastTurn(in), lastTurn(waiting)) << qPrintable(in) << " before " << qPrintable(waiting);
                    }
            for (const QString &in : entered)
                turns[in] << poll;
            shown = now;
        }
        if (c.candidates <= polledCells)
            continue;
        // Everyone had turns, and nobody came back before everyone else had had one (at the
        // latest in the poll that brings her back).
        for (const QString &id : std::as_const(candidates)) {
            const QList<int> own = turns.value(id);
            EXPECT_GE(own.size(), 2) << qPrintable(id);
            for (qsizetype i = 1; i < own.size(); ++i)
                for (const QString &other : std::as_const(candidates)) {
                    const QList<int> others = turns.value(other);
                    EXPECT_TRUE(std::any_of(others.begin(), others.end(),
                                            [&](int poll) { return poll >= own[i - 1] && poll <= own[i]; }))
                        << qPrintable(id) << " came back at poll " << own[i] << " before " << qPrintable(other) << "'s turn";
                }
        }
    }
}

// The turns are fair however the cells divide the candidates: after every poll of a long run,
// no candidate has had more than one turn more than any other (with 7 people on 2 cells the
// presenter had 16 turns in 47 polls where others had 12, as the list's further keys always
// gave him the tie). Three polled cells are the wall's four with one held by hand.
TEST_F(PollingRunTest, NoTwoTurnCountsOfARunDifferByMoreThanOne)
{
    const Case cases[] = {
        {2, "2", 7, false}, {2, "2", 5, false}, {2, "2", 3, false}, {2, "4", 7, true}, {2, "4", 5, true},
        {1, "4", 4, false}, {1, "4", 7, false}, {1, "4", 6, false}, {1, "6", 9, false}, {1, "4", 9, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1, %2 cells, %3 candidates%4")
                         .arg(c.mode).arg(QLatin1String(c.layout)).arg(c.candidates)
                         .arg(c.held ? QStringLiteral(", one held") : QString()).toStdString());
        start(c);
        QMap<QString, int> turns;
        for (const QString &id : std::as_const(candidates))
            turns[id] = 0;
        QSet<QString> shown;
        for (int poll = 0; poll < 47; ++poll) {
            SCOPED_TRACE(poll);
            const QSet<QString> before = shown;
            ASSERT_TRUE(this->poll(shown));
            // A turn begins when the candidate comes into a cell (everyone is shown at every
            // poll when the cells hold them all).
            for (const QString &id : std::as_const(shown))
                if (!before.contains(id) || c.candidates <= polledCells)
                    ++turns[id];
            const auto [least, most] = std::minmax_element(turns.cbegin(), turns.cend());
            ASSERT_LE(*most - *least, 1) << QStringList(turns.keys()).join(QLatin1Char(' ')).toStdString() << " had "
                                         << [&] {
                                                QStringList counts;
                                                for (int n : std::as_const(turns))
                                                    counts << QString::number(n);
                                                return counts.join(QLatin1Char(' ')).toStdString();
                                            }();
        }
    }
}

// A candidate taken off her polled cell by hand keeps the time her turn began: the next poll
// brings in the one who has waited longest. With the time emptied she would count as never
// shown and come straight back, ahead of everyone, each time it happened.
TEST_F(PollingRunTest, ACandidateTakenOffHerCellByHandKeepsHerPlaceInTheTurns)
{
    for (const double mode : {1.0, 2.0}) {
        SCOPED_TRACE(mode);
        start({mode, "1", 3, false});
        // Who entered at each poll: the three in turn, then the first again.
        const QStringList entered = enterings(4);
        ASSERT_EQ(entered.size(), 4);
        ASSERT_EQ(entered[3], entered[0]);
        QSet<QString> shown;
        server.remove(entered[3]);
        // The notification as the server writes it: the operator's type and who left the cell.
        const platform::Value down = record({{"operatorType", "1"}, {"userID", entered[3]}, {"userName", QStringLiteral("c_") + entered[3]}});
        if (mode == 1)
            runHandler<HugVideoHandlerCommand>(QStringLiteral("hugDownVideoHandlerEvent"), down);
        else
            runHandler<HoldVideoHandlerCommand>(QStringLiteral("holdDownVideoHandlerEvent"), down);
        ASSERT_TRUE(poll(shown));
        EXPECT_EQ(shown, QSet<QString>{entered[1]});
    }
}

// A candidate held by hand is out of the turns while held ("0" in the running list: the wall's
// polls pass over her), and let go she takes the empty time, since the held cell was no turn:
// she comes in next, ahead of those shown before her. The same whether the polling window is
// open or not.
TEST_F(PollingRunTest, ACandidateHeldByHandAndLetGoComesInNext)
{
    for (const double mode : {1.0, 2.0})
        for (const bool windowOpen : {true, false}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << (windowOpen ? ", window open" : ", window closed"));
            start({mode, "1", 3, false});
            if (!windowOpen)
                UIPollingWin::close();
            const QStringList entered = enterings(3);
            ASSERT_EQ(entered.size(), 3);
            const QString last = entered[2];
            QSet<QString> shown;
            const auto runningTime = [&] {
                const int at = QvliveModelLocator::listIndexOf(model->tmpPollingList(), last);
                return User::parseObject(FieldSource(model->tmpPollingList()->at(at)))->pollingTime();
            };
            server.remove(last);
            platform::Value held = userRecord(last, QStringLiteral("c_") + last);
            held.set(QStringLiteral("pollingTime"), QStringLiteral("0"));
            const platform::Value up = record({{"operatorType", "1"}, {"user", server.place(held, cells)}, {"limitPublishAudio", "0"}});
            const platform::Value down = record({{"operatorType", "1"}, {"userID", last}, {"userName", QStringLiteral("c_") + last}});
            if (mode == 1)
                runHandler<HugVideoHandlerCommand>(QStringLiteral("hugUpVideoHandlerEvent"), up);
            else
                runHandler<HoldVideoHandlerCommand>(QStringLiteral("holdUpVideoHandlerEvent"), up);
            EXPECT_EQ(runningTime(), QStringLiteral("0"));
            server.remove(last);
            if (mode == 1)
                runHandler<HugVideoHandlerCommand>(QStringLiteral("hugDownVideoHandlerEvent"), down);
            else
                runHandler<HoldVideoHandlerCommand>(QStringLiteral("holdDownVideoHandlerEvent"), down);
            EXPECT_EQ(runningTime(), QString());
            ASSERT_TRUE(poll(shown));
            EXPECT_EQ(shown, QSet<QString>{last});
        }
}

TEST(PollingLookups, UserByCellAndSameCell)
{
    const QList<platform::Value> cells{record({{"id", "a"}, {"videoIndex", 2}}), record({{"id", "b"}, {"videoIndex", 3}})};
    ASSERT_TRUE(PollingHandlerCommand::getUserByVideoIndex(3, cells));
    EXPECT_EQ(PollingHandlerCommand::getUserByVideoIndex(3, cells)->id(), QStringLiteral("b"));
    EXPECT_FALSE(PollingHandlerCommand::getUserByVideoIndex(1, cells));
    User a;
    a.setId(QStringLiteral("a"));
    a.setVideoIndex(2);
    EXPECT_TRUE(PollingHandlerCommand::checkExistUser(a, cells));
    a.setVideoIndex(3);
    EXPECT_FALSE(PollingHandlerCommand::checkExistUser(a, cells));
    EXPECT_FALSE(PollingHandlerCommand::checkExistUser(a, {}));
}
