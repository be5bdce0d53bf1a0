/*
 * Drives the stage and wall layout areas through the shared room model and reads back who stands
 * in which cell, which stack page shows and how large the cells are. Changes to the room, the user
 * or the model's sizes reach the areas without a further call, whereas a new video list is laid
 * out by changeVideoLayout(). Many tests skip the area and work on the six-cell grid directly.
 * Expected cell contents are written as one list entry per cell, in cell order.
 */
#include "VideoLayoutFixture.h"

#include "framework/LocalVideoPublisher.h"
#include "model/ModelNeighbours.h"
#include "model/PickerView.h"
#include "video/VideoView.h"
#include "video/layout/UIMonitoringVideoLayout.h"
#include "video/layout/UIVideos.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "video/layout/VideoLayoutGrid.h"

#include <QPointer>
#include <QStackedWidget>

#include <cmath>
#include <memory>

namespace {

// Who each cell of the selected layout shows ("" for an empty cell).
QStringList shownByCell(const VideoLayoutGrid &layout)
{
    QStringList shown;
    for (int k = 1; k <= layout.NUM(); ++k)
        shown << (layout.getUIVideoListItem(k) ? layout.getUIVideoListItem(k)->userId() : QStringLiteral("<none>"));
    return shown;
}

// Keeps list order and repeated identifiers, so a test can tell a replaced entry from an appended
// one.
QStringList listedIds(QvliveModelLocator *model)
{
    QStringList ids;
    for (const platform::Value &entry : model->videoList()->items())
        ids << FieldSource::toText(entry.get(QStringLiteral("id")));
    return ids;
}

// Counts stop requests and swallows publish requests, so no real stream is touched. It is
// registered by plain pointer and has to be unregistered before it goes out of scope.
class RecordingPublisher : public LocalVideoPublisher
{
public:
    void stopPublishStream() override { ++stops; }
    void publishStream() override {}
    int stops = 0;
};

// A picker in its role on the model: counts how often it was told to take back its ticks.
struct CountingPicker : QWidget, PickerView
{
    int resets = 0;
    void showPollingTime(const QString &, const QString &) override {}
    void resetSelect() override { ++resets; }
};

} // namespace

class VideoLayoutAreaTest : public VideoLayoutTest
{
protected:
    void SetUp() override
    {
        VideoLayoutTest::SetUp();
        // The value is set before the stage is built, so a test can use six() without choosing a
        // layout first.
        room->setRoomLayout(QStringLiteral("6"));
        stage = std::make_unique<UIVideoLayoutArea>();
    }
    void TearDown() override
    {
        // The stage goes first, while the model and room it displays are still there.
        stage.reset();
        VideoLayoutTest::TearDown();
    }
    // Looks the selected layout up on each call, so it has six cells only while the room's layout
    // value is "6".
    VideoLayoutGrid &six() { return *stage->selectedLayout(); }

    std::unique_ptr<UIVideoLayoutArea> stage;
};

TEST_F(VideoLayoutAreaTest, OnlyAWholeIndexWithinTheLayoutPlacesAUser)
{
    // Of these only 6 and 1 are whole numbers within 1 to 6; zero, seven, a negative, a fraction
    // and NaN must leave the cells alone.
    const double indexes[] = {6, 0, 7, -1, 2.5, std::nan(""), 1};
    for (const double index : indexes)
        six().addVideoUser(makeUser(QStringLiteral("u%1").arg(index), QStringLiteral("U"), index));
    // The user for cell 6 was added before the one for cell 1: the index decides the place, not
    // the order of adding.
    EXPECT_EQ(shownByCell(six()), (QStringList{"u1", "", "", "", "", "u6"}));
    // Looking up a number outside 1 to 6 gives null, so a caller has to check before using the
    // cell.
    EXPECT_EQ(six().getUIVideoListItem(0), nullptr);
    EXPECT_EQ(six().getUIVideoListItem(7), nullptr);
    EXPECT_EQ(six().getUIVideoListItem(6)->num(), 6);
}

TEST_F(VideoLayoutAreaTest, TheListFillsTheCellsAndTheLaterEntryOfAnIndexWins)
{
    // b overwrites a in cell 3, c asks for cell 9 of six and is dropped, and d takes cell 1
    // although it comes last.
    model->videoList()->setItems({entry("a", 3), entry("b", 3), entry("c", 9), entry("d", 1)});
    stage->changeVideoLayout();
    EXPECT_EQ(shownByCell(six()), (QStringList{"d", "", "b", "", "", ""}));
    // Each cell holds a record of its own.
    six().getUIVideoListItem(1)->user()->setName(QStringLiteral("renamed"));
    // Entry 3 of the list is d, and it keeps the name that entry() gave it: the rename through the
    // cell does not reach the list.
    EXPECT_EQ(FieldSource::toText(model->videoList()->at(3).get(QStringLiteral("name"))), QStringLiteral("User d"));
}

TEST_F(VideoLayoutAreaTest, SingleParticipantOperationsActOnTheLowerNumberedCell)
{
    // One identifier in two cells, 2 and 5, so each call below has to choose between them.
    auto low = makeUser("x", "X", 2);
    auto high = makeUser("x", "X", 5);
    six().addVideoUser(low);
    six().addVideoUser(high);
    // Compares pointers: the grid hands back the very record it was given, which is why the rename
    // can be checked on low and high.
    EXPECT_EQ(six().getVideoUser(QStringLiteral("x")), low);
    EXPECT_EQ(six().countVideoUsers(), 2);
    six().renameVideoUser(QStringLiteral("x"), QStringLiteral("Lower"));
    EXPECT_EQ(low->name(), QStringLiteral("Lower"));
    EXPECT_EQ(high->name(), QStringLiteral("X"));
    six().removeVideoUser(QStringLiteral("x"));
    // Removal empties cell 2 only; the same user still stands in cell 5.
    EXPECT_EQ(shownByCell(six()), (QStringList{"", "", "", "", "x", ""}));
    // Identifiers match as exact text, so neither another case nor a longer form finds "x".
    EXPECT_FALSE(six().checkExistVideoUser(QStringLiteral("X")));
    EXPECT_FALSE(six().checkExistVideoUser(QStringLiteral("0x")));
}

TEST_F(VideoLayoutAreaTest, PollingCountsAndRemovalKeepFixedVideos)
{
    // Counts the cells that no fixed video holds, empty ones included: 6 at first, then 6 - 2 = 4
    // once f1 and f2 are in.
    EXPECT_EQ(six().countPollingVideos(), 6);
    six().addVideoUser(makeUser("f1", "F", 1, "0"));
    six().addVideoUser(makeUser("f2", "F", 2, "0"));
    six().addVideoUser(makeUser("p3", "P", 3, "30"));
    six().addVideoUser(makeUser("p4", "P", 4, ""));
    EXPECT_EQ(six().countVideoUsers(), 4);
    EXPECT_EQ(six().countPollingVideos(), 4);
    // A polling time of "0" makes a video fixed; an empty one counts as polling, just as "30"
    // does.
    EXPECT_FALSE(six().checkExistNotPollingVideoUser(QStringLiteral("p4")));
    EXPECT_TRUE(six().checkExistNotPollingVideoUser(QStringLiteral("f1")));

    // The own user shown by polling leaves: his publishing stops while the room view exists.
    RecordingPublisher publisher;
    LocalVideoPublisher::setCurrent(&publisher);
    QWidget roomView;
    model->setUiRoom(&roomView);
    // The viewer's own record joins as a polling video in the free cell 5, with a microphone state
    // that the removal has to reset.
    self->setVideoIndex(5);
    self->setPollingTime(QStringLiteral("15"));
    self->setOnMic(2);
    six().addVideoUser(self);
    six().removeAllPollingVideos();
    EXPECT_EQ(shownByCell(six()), (QStringList{"f1", "f2", "", "", "", ""}));
    // Three polling videos leave, p3, p4 and the own one, but only the own one stops the
    // publisher.
    EXPECT_EQ(publisher.stops, 1);
    EXPECT_EQ(self->onMic(), 0);
    // The publisher is a local of this test, so the global pointer to it is cleared before it
    // ends.
    LocalVideoPublisher::setCurrent(nullptr);
}

TEST_F(VideoLayoutAreaTest, FlagsAndFieldsChangeOnlyTheShownRecords)
{
    auto shown = makeUser("3", "Bob", 1);
    six().addVideoUser(shown);
    // Pairs of the flag passed in and the expected roomAdmin: exactly 0 grants it, anything else
    // takes it away, NaN included.
    const std::pair<double, double> manage[] = {{0, 1}, {1, 0}, {2, 0}, {std::nan(""), 0}};
    for (const auto &[flag, roomAdmin] : manage) {
        six().setLimitManageFlag(QStringLiteral("3"), flag);
        EXPECT_EQ(shown->roomAdmin(), roomAdmin) << flag;
    }
    six().setLimitAllMessageFlag(1);
    EXPECT_EQ(shown->limitMessageFlag(), 1);
    // Only the fixed fields can be set by name; the identity stays.
    six().modifyValue(QStringLiteral("3"), QStringLiteral("name"), QStringLiteral("Robert"));
    // Text that is no number turns the numeric field into NaN. The check below uses isnan because
    // NaN never equals itself.
    six().modifyValue(QStringLiteral("3"), QStringLiteral("publishAudioFlag"), QStringLiteral("abc"));
    six().modifyValue(QStringLiteral("3"), QStringLiteral("limitVideoFlag"), QStringLiteral("1"));
    six().modifyValue(QStringLiteral("3"), QStringLiteral("id"), QStringLiteral("99"));
    six().modifyValue(QStringLiteral("3"), QStringLiteral("userType"), QStringLiteral("isServer"));
    EXPECT_EQ(shown->name(), QStringLiteral("Robert"));
    EXPECT_TRUE(std::isnan(shown->publishAudioFlag()));
    EXPECT_EQ(shown->limitVideoFlag(), 1);
    // The two calls for id and userType were ignored, so the record keeps the values makeUser()
    // gave it.
    EXPECT_EQ(shown->id(), QStringLiteral("3"));
    EXPECT_EQ(shown->userType(), QStringLiteral("isUser"));
}

TEST_F(VideoLayoutAreaTest, MonitoringStopsTheVideosAndLeavesTheUsers)
{
    six().addVideoUser(makeUser("3", "Bob", 1));
    // Taken after the user was added, so plays caused by adding are not counted.
    const int plays = six().getUIVideoListItem(1)->minVideo()->playCount();
    six().monitorVideos();
    EXPECT_EQ(six().getUIVideoListItem(1)->minVideo()->playCount(), plays + 1);
    room->setMonitoringFlag(1);
    six().monitorVideos();
    // With monitoring on, the same call starts no further play: the count stays at plays + 1 while
    // the user keeps his cell.
    EXPECT_EQ(six().getUIVideoListItem(1)->minVideo()->playCount(), plays + 1);
    EXPECT_EQ(six().countVideoUsers(), 1);
}

TEST_F(VideoLayoutAreaTest, TheStageSelectsExactValuesAndKeepsTheListInStep)
{
    // The text has to match exactly: " 6" and "06" are not read as 6 but fall back to a single
    // cell, like the empty value.
    const std::pair<const char *, int> values[] = {{"4", 4}, {"6", 6}, {"9", 9}, {"1", 1}, {" 6", 1}, {"06", 1}, {"", 1}};
    for (const auto &[value, cells] : values) {
        room->setRoomLayout(QString::fromLatin1(value));
        EXPECT_EQ(stage->cellCount(), cells) << value;
    }
    room->setRoomLayout(QStringLiteral("6"));
    // a is listed twice, so adding and removing have to pick one of the two entries.
    model->videoList()->setItems({entry("a", 1), entry("b", 2), entry("a", 4)});
    stage->changeVideoLayout();
    // A known user is replaced where he stands; a new one is appended.
    stage->addVideoUser(entry("a", 3));
    stage->addVideoUser(entry("c", 5));
    // The first a was replaced in position 0 and now carries index 3, the second a was left alone,
    // and c went to the end.
    EXPECT_EQ(listedIds(model), (QStringList{"a", "b", "a", "c"}));
    EXPECT_EQ(FieldSource::toNumber(model->videoList()->at(0).get(QStringLiteral("videoIndex"))), 3);
    // Only the first entry of an identifier goes; the layout is asked even for an unknown one.
    stage->removeVideoUser(QStringLiteral("a"));
    stage->removeVideoUser(QStringLiteral("zz"));
    EXPECT_EQ(listedIds(model), (QStringList{"b", "a", "c"}));
    // Clearing empties every stage layout and leaves the list.
    VideoLayoutGrid::held(VideoLayoutSpec::select(VideoLayoutFamily::Stage, "4"))->createCells();
    VideoLayoutGrid::held(VideoLayoutSpec::select(VideoLayoutFamily::Stage, "4"))->addVideoUser(makeUser("q", "Q", 1));
    // q stands in the four-cell layout, which is not the selected one, so clearing only the
    // visible layout would leave him behind.
    stage->removeAllVideoUser();
    for (const char *value : {"1", "4", "6", "9"})
        EXPECT_EQ(VideoLayoutGrid::held(VideoLayoutSpec::select(VideoLayoutFamily::Stage, value))->countVideoUsers(), 0);
    // b, a and c are still listed.
    EXPECT_EQ(model->videoList()->size(), 3);
}

// The model refers to the layouts weakly: those no layout box holds go with the model, the one a
// box holds goes with the box.
TEST_F(VideoLayoutAreaTest, LayoutsNoBoxHoldsGoWithTheModel)
{
    // A QPointer turns null when its object is deleted, so these pointers show when each layout
    // goes.
    QPointer<VideoLayoutGrid> shown = stage->selectedLayout();
    stage->changeVideoLayout();
    // Having a parent is what ties this layout to the stage; without it the layout would outlive
    // stage.reset().
    ASSERT_TRUE(shown && shown->parent());
    QPointer<VideoLayoutGrid> loose = VideoLayoutGrid::held(VideoLayoutSpec::select(VideoLayoutFamily::Wall, "4"));
    QPointer<VideoLayoutGrid> made = VideoLayoutGrid::init(VideoLayoutSpec::select(VideoLayoutFamily::Stage, "9"));
    made->createCells();
    stage.reset();
    EXPECT_TRUE(shown.isNull());
    QvliveModelLocator::destroyInstanceForTesting();
    EXPECT_TRUE(loose.isNull());
    EXPECT_TRUE(made.isNull());
    // The old instance is gone, so the fixture's pointer is renewed before TearDown runs.
    model = QvliveModelLocator::getInstance();
}

TEST_F(VideoLayoutAreaTest, EveryoneButThePresenterSeesTheMonitoringPage)
{
    struct Case { double flag; const char *type; int page; };
    // Page 0 is the layout, page 1 the monitoring page. Any flag other than 0 counts as
    // monitoring, even 2 or NaN, and "isServer" stays on the layout whatever the flag.
    const Case cases[] = {{0, "isUser", 0}, {1, "isUser", 1}, {1, "isAdmin", 1}, {2, "isUser", 1},
                          {std::nan(""), "isUser", 1}, {1, "isServer", 0}, {0, "isServer", 0}};
    UIVideosLayoutArea wall;
    for (const Case &c : cases) {
        self->setUserType(QString::fromLatin1(c.type));
        room->setMonitoringFlag(c.flag);
        EXPECT_EQ(stage->vsStack()->currentIndex(), c.page) << c.flag << c.type;
        EXPECT_EQ(wall.vsStack()->currentIndex(), c.page) << c.flag << c.type;
    }
    // A room record without the flag is not monitored.
    platform::Value sentRoom = platform::Value::object();
    sentRoom.set(QStringLiteral("roomLayout"), QStringLiteral("6"));
    self->setUserType(QStringLiteral("isUser"));
    model->setCurrentRoom(Room::parseObject(FieldSource(sentRoom)));
    // An absent flag is read as 0 and not as NaN, which the cases above show would count as
    // monitoring.
    EXPECT_EQ(model->currentRoom()->monitoringFlag(), 0);
    EXPECT_EQ(stage->vsStack()->currentIndex(), 0);
    // Without a user or a room there is nothing to monitor: the layout again.
    for (const bool dropRoom : {false, true}) {
        model->currentRoom()->setMonitoringFlag(1);
        // Puts back the user that the first pass dropped. The room is dropped in the last pass, so
        // the line above still finds it.
        model->setCurrentUser(self);
        // Starts from the monitoring page; otherwise the zeros below would prove nothing.
        ASSERT_EQ(wall.vsStack()->currentIndex(), 1);
        if (dropRoom)
            model->setCurrentRoom(nullptr);
        else
            model->setCurrentUser(nullptr);
        EXPECT_EQ(stage->vsStack()->currentIndex(), 0) << dropRoom;
        EXPECT_EQ(wall.vsStack()->currentIndex(), 0) << dropRoom;
    }
}

TEST_F(VideoLayoutAreaTest, TheWallFollowsItsOwnValueAndTheRoomSize)
{
    model->setRoomWidth(1322);
    model->setRoomHeight(766);
    room->setVideosLayout(QStringLiteral("12"));
    UIVideosLayoutArea wall;
    EXPECT_EQ(wall.cellCount(), 12);
    // The wall's stack takes the room's size less the right-hand panel and the title bars.
    EXPECT_EQ(wall.vsStack()->size(), QSize(1000, 700));
    model->setRoomWidth(1000);
    EXPECT_EQ(wall.vsStack()->size(), QSize(678, 700));
    model->setRoomHeight(700);
    EXPECT_EQ(wall.vsStack()->size(), QSize(678, 634));
    model->setRoomWidth(1322);
    model->setRoomHeight(766);
    VideoLayoutGrid &twelve = *wall.selectedLayout();
    EXPECT_EQ(twelve.size(), QSize(1000, 700));
    EXPECT_EQ(QSize(twelve.videoWidth(), twelve.videoHeight()), QSize(198, 149));
    // Cell 1 spans two small videos each way plus one pixel: 2 * 198 + 1 = 397 and 2 * 149 + 1 =
    // 299.
    EXPECT_EQ(twelve.getUIVideoListItem(1)->size(), QSize(397, 299));
    model->setVideosTile(1);
    // Tiling resizes the cells at once: cell 12 is as wide as a small video, 198, but 232 high
    // instead of keeping the 149.
    EXPECT_EQ(twelve.getUIVideoListItem(12)->size(), QSize(198, 232));
    // A user held onto the wall stands in the cell the server gave him.
    wall.addVideosUser(entry("h", 11));
    EXPECT_EQ(twelve.getUIVideoListItem(11)->userId(), QStringLiteral("h"));
    EXPECT_EQ(wall.getVideosUser(QStringLiteral("h"))->videoIndex(), 11);
    // Text the wall does not know as a layout gives one cell, by the same exact matching as on the
    // stage.
    for (const char *value : {"1", "3", "06", " 6", ""}) {
        room->setVideosLayout(QString::fromLatin1(value));
        EXPECT_EQ(wall.cellCount(), 1) << value;
    }
}

TEST_F(VideoLayoutAreaTest, TheWallHolderAsksTheHostingPageToResizeWhereThereIsOne)
{
    for (const bool page : {true, false}) {
        QStringList calls;
        // Stands in for the hosting page: records each function asked for and reports whether a
        // page answered.
        ModelNeighbours::pageCall = [&calls, page](const QString &function, const QString &) {
            calls << function;
            return page;
        };
        // Building the holder is enough to trigger the call. It is declared after calls and so
        // destroyed before it, while the hook can still write to the list.
        UIVideos holder;
        EXPECT_EQ(calls, QStringList{QStringLiteral("reSize")}) << page;
        EXPECT_EQ(model->uiVideos().data(), &holder) << "registered with or without a page";
    }
    // The hook refers to a list that ended with the loop, so it must not stay installed.
    ModelNeighbours::pageCall = {};
}

TEST_F(VideoLayoutAreaTest, TheMonitoringPageShowsThePresenterAndTheOwnCamera)
{
    auto presenter = makeUser("1", "Teacher");
    presenter->setUserType(QStringLiteral("isServer"));
    model->setCurrentServerUser(presenter);
    UIMonitoringVideoLayout &page = *stage->monitoringPage();
    // Knowing the presenter is not enough: the page takes him only once monitoring is on.
    EXPECT_EQ(page.largeVideo()->user(), nullptr);
    room->setMonitoringFlag(1);
    EXPECT_EQ(page.largeVideo()->user(), presenter);
    EXPECT_EQ(page.largeVideo()->videoType(), QStringLiteral("video"));
    // The own camera only while the viewer is on video; hidden by its hide image.
    EXPECT_EQ(page.selfVideoView()->user(), nullptr);
    self->setVideoFlag(1);
    EXPECT_EQ(page.selfVideoView()->user(), self);
    EXPECT_FALSE(page.selfVideoView()->parentWidget()->isHidden());
    EXPECT_EQ(page.selfVideoView()->videoType(), QStringLiteral("selfVideo"));
    // Hiding works on the view's parent, so the hide image goes with the camera picture.
    model->setMinSelfVideoFlag(false);
    EXPECT_TRUE(page.selfVideoView()->parentWidget()->isHidden());
    // Another mode, or the presenter's own client, shows nobody.
    room->setRoomMode(2);
    EXPECT_EQ(page.largeVideo()->user(), nullptr);
    // Back in mode 1, so that the user type is what keeps the videos empty below.
    room->setRoomMode(1);
    self->setUserType(QStringLiteral("isServer"));
    EXPECT_EQ(page.largeVideo()->user(), nullptr);
    EXPECT_EQ(page.selfVideoView()->user(), nullptr);
}

// A new layout takes back the ticks of its own family's picker, and only while that picker shows.
TEST_F(VideoLayoutAreaTest, ANewLayoutResetsTheShownPickerOfItsFamily)
{
    CountingPicker stagePicker, wallPicker;
    model->setUiUserListWin(&stagePicker);
    model->setUiUsersListWin(&wallPicker);
    // A widget is hidden until show() is called, so this layout change must not reach the picker.
    stage->changeVideoLayout();
    EXPECT_EQ(stagePicker.resets, 0);            // not shown
    stagePicker.show();
    wallPicker.show();
    stage->changeVideoLayout();
    EXPECT_EQ(stagePicker.resets, 1);
    EXPECT_EQ(wallPicker.resets, 0);
    UIVideosLayoutArea wall;
    // Building the wall lays it out once, which resets the wall's picker and leaves the stage's
    // count at 1.
    EXPECT_EQ(wallPicker.resets, 1);
    EXPECT_EQ(stagePicker.resets, 1);
}
