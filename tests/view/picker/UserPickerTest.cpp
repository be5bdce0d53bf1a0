// The stage and wall pickers: which rows are ticked, when a tick is refused, what a click asks
// of the room model, and how a row shows its participant.

#include "support/ServicesFixture.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "support/TextFit.h"

#include "common/PopUpManager.h"
#include "common/UIAlert.h"
#include "event/HoldVideoEvent.h"
#include "event/HugVideoEvent.h"
#include "model/VideoAreaView.h"
#include "skins/AppStyleSheet.h"
#include "viewkit/UserHead.h"
#include "view/picker/PickerSide.h"
#include "view/picker/UIUserListWin.h"
#include "view/picker/UIUsersListWin.h"
#include "view/picker/UserPickerItem.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include <memory>

using platform::Value;

namespace {

// The cells of a stage or a wall: who is shown, with the record the cell holds.
struct FakeArea : QWidget, VideoAreaView
{
    // Keyed by id, so showing the same id again replaces its record instead of adding a second
    // cell.
    QHash<QString, qvlive::UserPtr> shown;
    // Makes a fresh User for the cell, separate from the row's and the room list's records, so a
    // test can give cell and row different polling times. The overload hides QWidget::show(), so
    // calling it does not put the area on screen.
    void show(const QString &id, const QString &pollingTime)
    {
        auto user = std::make_shared<User>();
        user->setId(id);
        user->setPollingTime(pollingTime);
        shown.insert(id, user);
    }
    // QHash::value gives an empty pointer for an id no cell holds.
    qvlive::UserPtr shownVideoUser(const QString &id) const override { return shown.value(id); }
    bool showsVideoUser(const QString &id) const override { return shown.contains(id); }
    int shownVideoCount() const override { return int(shown.size()); }
};

// Builds one entry as the room's user list holds it. The polling time carries the state the
// pickers read: "0" is a video held by hand, a time such as "1700000000000" one shown by the
// rotation, and empty text neither.
Value person(const QString &id, const QString &name, const QString &type = QStringLiteral("isUser"),
             double roomAdmin = 0, const QString &pollingTime = QString())
{
    Value v = Value::object();
    v.set(QStringLiteral("id"), id);
    v.set(QStringLiteral("name"), name);
    v.set(QStringLiteral("userType"), type);
    v.set(QStringLiteral("roomAdmin"), roomAdmin);
    v.set(QStringLiteral("pollingTime"), pollingTime);
    return v;
}

enum class Side { Stage, Wall };

// Sets up a room with the current user as its presenter, an application widget for the pop-ups,
// and one fake area per side. Tests fill the user list and the areas first and then call open(),
// because a picker builds its rows and ticks from both when it opens. The cells do not follow the
// list by themselves: a held video needs "0" in its entry and a cell in the area.
class UserPickerTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        AppStyleSheet::registerOnce(*qApp);
        stage = std::make_unique<QWidget>();
        stage->setObjectName(QString::fromLatin1(AppStyleSheet::kApplicationRoot));
        // The placement test computes the centred position of the window from this size, so the
        // two must change together.
        stage->resize(1025, 700);
        PopUpManager::setApplication(stage.get());
        stage->show();
        // Each text names its own key, so an alert tells which text was chosen. The entries are
        // XML, hence the escaped brackets; with the second template {0} receives the limit, and a
        // full wall of 2 reads "<UIUsersListWin_OverMaxVideos>2".
        loadTexts(textEntries({"UIRoom_FullRecordedCase", "UIUsersListWin_NotWallMode", "UIUserListWin_NotDiscussMode",
                               "UIUserListItem_UserLeft"})
                  + QStringLiteral("<node key=\"UIPollingItem_PollingVideo\" value=\"Polling\"/>")
                  + textEntries({"UIUserListWin_OverMaxVideos", "UIUsersListWin_OverMaxVideos"}, QStringLiteral("&lt;%1&gt;{0}")));
        room = std::make_shared<Room>();
        model->setCurrentRoom(room);
        self = std::make_shared<User>();
        // The current user is a presenter unless a test changes the type. Tests that need an
        // assistant set only "isUser" and keep the room admin flag given here.
        self->setId(QStringLiteral("t"));
        self->setUserType(QStringLiteral("isServer"));
        self->setRoomAdmin(1);
        model->setCurrentUser(self);
        // The model gets plain pointers to fixture members. They stay valid through TearDown, as
        // members are destroyed only after it.
        model->setUiVideoLayoutArea(&stageArea);
        model->setUiVideosLayoutArea(&wallArea);
    }
    void TearDown() override
    {
        // A closed picker keeps its window for the next opening, so it must be deleted here or its
        // place and state would reach the next test. This happens while the stage and the services
        // still stand.
        delete UIUserListWin::win();
        delete UIUsersListWin::win();
        PopUpManager::setApplication(nullptr);
        stage.reset();
        ServicesTest::TearDown();
    }

    // Replaces the whole list, so a later call also removes whoever it does not name.
    void participants(const QList<Value> &entries) { model->userList()->setItems(entries); }
    // n plain participants u1..un.
    void participants(int n)
    {
        QList<Value> entries;
        // Ids count from 1 and list positions from 0: u3 is at index 2. With n = 0 the list
        // becomes empty.
        for (int i = 1; i <= n; ++i)
            entries << person(QStringLiteral("u%1").arg(i), QStringLiteral("User %1").arg(i));
        participants(entries);
    }
    // Sets the room mode before opening, 1 for the stage and 2 for the wall, because the model
    // declines a tick made in the other mode. The mode belongs to the room, so opening the second
    // picker also changes it for the one already open.
    UserPickerWin *open(Side side)
    {
        if (side == Side::Stage) {
            room->setRoomMode(1);
            return UIUserListWin::show();
        }
        room->setRoomMode(2);
        return UIUsersListWin::show();
    }
    FakeArea &area(Side side) { return side == Side::Stage ? stageArea : wallArea; }
    // The id must have a row, since the result of rowOf is used unchecked; click() has the same
    // precondition.
    static bool ticked(UserPickerWin *window, const QString &id) { return window->rowOf(id)->cbID()->isChecked(); }
    // Empty text stands for no alert at all and for one that is no longer showing. The window is
    // tested first because destroyForTesting may have removed it.
    static QString alertText() { return UIAlert::win() && UIAlert::isShowing() ? UIAlert::win()->message()->text() : QString(); }
    // A click in the middle of the box of that participant's row, as the pointer makes it.
    static void click(UserPickerWin *window, const QString &id)
    {
        QWidget *box = window->rowOf(id)->cbID();
        const QPointF centre = QRectF(box->rect()).center();
        const QPointF global = box->mapToGlobal(centre);
        // Press and release are sent directly to the box and handled before sendEvent returns, so
        // a test can check the outcome without running the event loop. A box needs both, as a Qt
        // button counts a click on release.
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        // The buttons argument is the state after the event, so a release of the left button
        // reports none held.
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    }

    std::unique_ptr<QWidget> stage;
    std::shared_ptr<Room> room;
    std::shared_ptr<User> self;
    FakeArea stageArea, wallArea;
};

} // namespace

// A tick needs two things together: a cell that shows the participant, and "0" in the row's own
// record. u3 has only the first and u4 only the second, so both stay clear.
TEST_F(UserPickerTest, TicksComeFromTheCellsAndOnlyHeldVideosAreTicked)
{
    struct Case { const char *id; bool shown; const char *cellTime; const char *rowTime; bool ticked; };
    const Case cases[] = {
        {"u1", true, "0", "0", true},       // held in its cell
        {"u2", true, "1700000000000", "1700000000000", false},   // shown by the rotation
        {"u3", true, "0", "", false},       // the row's own record decides
        {"u4", false, "", "0", false},      // held but in no cell of this layout
        {"u5", false, "", "", false},
    };
    for (const Side side : {Side::Stage, Side::Wall}) {
        SCOPED_TRACE(side == Side::Stage ? "stage" : "wall");
        QList<Value> entries;
        area(side).shown.clear();
        for (const Case &c : cases) {
            entries << person(QString::fromLatin1(c.id), QString::fromLatin1(c.id), QStringLiteral("isUser"), 0,
                              QString::fromLatin1(c.rowTime));
            if (c.shown)
                area(side).show(QString::fromLatin1(c.id), QString::fromLatin1(c.cellTime));
        }
        participants(entries);
        UserPickerWin *window = open(side);
        for (const Case &c : cases)
            EXPECT_EQ(ticked(window, QString::fromLatin1(c.id)), c.ticked) << c.id;
    }
    // Without an area of its side a picker leaves its ticks alone.
    UserPickerWin *wall = UIUsersListWin::win();
    // Only the wall's area is taken away; the stage's remains, so the wall picker must not fall
    // back on it.
    model->setUiVideosLayoutArea(nullptr);
    wall->changeSelect(QStringLiteral("u5"), true);
    // No cell shows u5, so a reset that consulted the cells would clear this tick.
    wall->resetSelect();
    EXPECT_TRUE(ticked(wall, QStringLiteral("u5")));
}

// A side is over its limit only when the ticks exceed the capacity: 6 of 6 is still allowed, 7 is
// not. An empty or unreadable wall layout counts as 0, so a single tick is too many, while an
// empty stage layout counts as 6.
TEST_F(UserPickerTest, CapacityIsTheWallsLayoutOrTheStagesCellCount)
{
    struct Case { Side side; const char *layout; int ticks; bool over; };
    const Case cases[] = {
        {Side::Wall, "6", 6, false}, {Side::Wall, "6", 7, true}, {Side::Wall, "", 0, false}, {Side::Wall, "", 1, true},
        {Side::Wall, "x", 1, true},  {Side::Wall, "25", 25, false},
        {Side::Stage, "6", 6, false}, {Side::Stage, "6", 7, true}, {Side::Stage, "", 6, false}, {Side::Stage, "", 7, true},
        {Side::Stage, "4", 5, true}, {Side::Stage, "1", 1, false},
    };
    // One more than the largest layout in the table, so there are rows enough for each number of
    // ticks.
    participants(26);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.side == Side::Stage ? "stage " : "wall ") << c.layout << " " << c.ticks);
        (c.side == Side::Stage ? room->setRoomLayout(QString::fromLatin1(c.layout))
                               : room->setVideosLayout(QString::fromLatin1(c.layout)));
        // Opening again must drop the ticks of the case before. The wall goes from 7 ticks to a
        // case with none and capacity 0, where one leftover tick would already be over.
        UserPickerWin *window = open(c.side);
        // changeSelect sets the box without the checks a click goes through, which is how the
        // count can pass the limit here.
        for (int i = 1; i <= c.ticks; ++i)
            window->changeSelect(QStringLiteral("u%1").arg(i), true);
        EXPECT_EQ(window->judgeOverMaxVideos(), c.over);
    }
    participants(0);
    EXPECT_FALSE(open(Side::Wall)->judgeOverMaxVideos());
}

// The order of the checks shows where two reasons meet. The assistant who ticks while recording
// also faces a full wall, yet gets the recording text, so that check comes before the capacity.
TEST_F(UserPickerTest, AClickTakesOutRefusesOrAsksTheModelInThatOrder)
{
    struct Case {
        const char *what;
        Side side;
        bool presenter, recording, full, alreadyShown, inRotation;
        // Only whether this is empty is compared: empty expects no event, other text exactly one.
        // The event type listened for follows from the side.
        const char *sent;       // the event sent, if any
        const char *alert;
    };
    const Case cases[] = {
        {"a presenter ticks", Side::Wall, true, false, false, false, false, "holdUpVideoEvent", ""},
        {"a presenter records", Side::Stage, true, true, false, false, false, "hugUpVideoEvent", ""},
        {"an assistant while recording", Side::Wall, false, true, true, false, false, "", "<UIRoom_FullRecordedCase>"},
        {"the wall is full", Side::Wall, true, false, true, false, false, "", "<UIUsersListWin_OverMaxVideos>2"},
        {"the stage is full", Side::Stage, true, false, true, false, false, "", "<UIUserListWin_OverMaxVideos>4"},
        {"full but shown already", Side::Stage, true, false, true, true, false, "hugUpVideoEvent", ""},
        {"full but in the rotation", Side::Wall, true, false, true, false, true, "", "<UIUsersListWin_OverMaxVideos>2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An alert left by the previous case would otherwise be read as this one's.
        UIAlert::destroyForTesting();
        // Listening must start before the click, because the event is sent while the click is
        // handled.
        const auto sent = capture(c.side == Side::Stage ? HugVideoEvent::HUG_UP_VIDEO_EVENT : HoldVideoEvent::HOLD_UP_VIDEO_EVENT);
        self->setUserType(c.presenter ? QStringLiteral("isServer") : QStringLiteral("isUser"));
        model->setRecordFlag(c.recording);
        room->setRoomLayout(QStringLiteral("4"));
        room->setVideosLayout(QStringLiteral("2"));
        // A full side holds the first participants by hand; "shown already" puts x in the last cell.
        FakeArea &cells = area(c.side);
        cells.shown.clear();
        // Must match the layouts set above, 4 for the stage and 2 for the wall; the same numbers
        // end the expected alerts.
        const int capacity = c.side == Side::Stage ? 4 : 2;
        QList<Value> entries;
        for (int i = 0; i < 5; ++i) {
            const QString id = QString(QChar('a' + i));
            // On a full stage a to d are held, so x would be the fifth tick of 4 and is refused.
            // When x is shown already only a to c are held, and x makes the fourth, which fits.
            const bool held = c.full && i < capacity - (c.alreadyShown ? 1 : 0);
            entries << person(id, id.toUpper(), QStringLiteral("isUser"), 0, held ? QStringLiteral("0") : QString());
            if (held)
                cells.show(id, QStringLiteral("0"));
        }
        // Being in the rotation gives x no free place: on the full wall a, b and x make three
        // ticks for a capacity of 2.
        entries << person("x", "X", QStringLiteral("isUser"), 0, c.inRotation ? QStringLiteral("1700000000000") : QString());
        if (c.alreadyShown)
            cells.show(QStringLiteral("x"), QStringLiteral("1700000000000"));
        participants(entries);
        UserPickerWin *window = open(c.side);
        click(window, QStringLiteral("x"));
        EXPECT_EQ(sent->size(), QString::fromLatin1(c.sent).isEmpty() ? 0 : 1);
        EXPECT_EQ(alertText(), QString::fromLatin1(c.alert));
        // A refused tick is taken back at once, while one that was asked for stays although
        // nothing has answered the event yet.
        EXPECT_EQ(ticked(window, QStringLiteral("x")), alertText().isEmpty());
        window->hide();
    }
}

// Each hurdle that could refuse a tick is in place: the user is an assistant, the room is
// recording, and two videos are held on a wall of one. Clearing must pass them all.
TEST_F(UserPickerTest, ClearingABoxAlwaysTakesTheVideoOutWithTheName)
{
    self->setUserType(QStringLiteral("isUser"));
    model->setRecordFlag(true);
    room->setVideosLayout(QStringLiteral("1"));
    participants({person("a", "Ann", QStringLiteral("isUser"), 0, QStringLiteral("0")),
                  person("b", "Bo", QStringLiteral("isUser"), 0, QStringLiteral("0"))});
    wallArea.show(QStringLiteral("a"), QStringLiteral("0"));
    wallArea.show(QStringLiteral("b"), QStringLiteral("0"));
    const auto downs = capture(HoldVideoEvent::HOLD_DOWN_VIDEO_EVENT);
    UserPickerWin *window = open(Side::Wall);
    click(window, QStringLiteral("b"));
    // Stops the test here when nothing was sent, as first() must not be called on an empty list.
    ASSERT_EQ(downs->size(), 1);
    EXPECT_EQ(std::static_pointer_cast<HoldVideoEvent>(downs->first())->userName, QStringLiteral("Bo"));
    EXPECT_TRUE(alertText().isEmpty());
}

// A tick the model declines does not stay: the box shows the cells again and the user learns why.
TEST_F(UserPickerTest, ATickTheModelDeclinesIsUndoneWithItsReason)
{
    // Leaves room for both participants, so the capacity cannot be what refuses a click below.
    room->setVideosLayout(QStringLiteral("4"));
    participants({person("a", "Ann"), person("b", "Bo")});
    // Listens over the whole test: none of the three clicks may send an event.
    const auto ups = capture(HoldVideoEvent::HOLD_UP_VIDEO_EVENT);
    UserPickerWin *window = open(Side::Wall);

    room->setRoomMode(1);     // the room left the wall meanwhile
    click(window, QStringLiteral("a"));
    EXPECT_FALSE(ticked(window, QStringLiteral("a")));
    EXPECT_EQ(alertText(), QStringLiteral("<UIUsersListWin_NotWallMode>"));

    room->setRoomMode(2);
    UIAlert::destroyForTesting();
    // A row whose participant the room no longer lists asks nothing (an open picker drops such
    // a row once the notice that changed the list is done).
    const auto bo = window->rowOf(QStringLiteral("b"))->user();
    participants({person("a", "Ann")});
    // The row has to exist for the click. If it is still there this adds nothing, as an id gets
    // only one row; if it was dropped, the saved record brings it back.
    window->addUser(bo);
    click(window, QStringLiteral("b"));
    EXPECT_FALSE(ticked(window, QStringLiteral("b")));
    EXPECT_EQ(alertText(), QStringLiteral("<UIUserListItem_UserLeft>"));

    // Held already: the box stays ticked, and there is nothing to tell.
    UIAlert::destroyForTesting();
    // The cell and the row's record are both set to "0", since a tick is shown only when the two
    // agree.
    wallArea.show(QStringLiteral("a"), QStringLiteral("0"));
    window->changePollingTime(QStringLiteral("a"), QStringLiteral("0"));
    click(window, QStringLiteral("a"));
    EXPECT_TRUE(ticked(window, QStringLiteral("a")));
    EXPECT_TRUE(alertText().isEmpty());
    EXPECT_TRUE(ups->isEmpty());
}

// Removing u2 shifts the rows behind it and u9 is appended, so a lookup by an outdated position
// would reach the wrong row. A second record for u3 is ignored, and the row keeps the name "User
// 3".
TEST_F(UserPickerTest, RowsAreFoundByIdAfterRemovalsAndAdditions)
{
    participants(4);
    UserPickerWin *window = open(Side::Stage);
    window->removeUser(QStringLiteral("u2"));
    window->addUser(User::parseObject(FieldSource(person("u9", "New"))));
    window->addUser(User::parseObject(FieldSource(person("u3", "Twice"))));      // has a row already
    QStringList names;
    for (UserPickerItem *row : window->rows())
        names << row->objectName();
    EXPECT_EQ(names, (QStringList{"userWinItem_u1", "userWinItem_u3", "userWinItem_u4", "userWinItem_u9"}));
    EXPECT_EQ(window->rowOf(QStringLiteral("u3"))->user()->name(), QStringLiteral("User 3"));

    // The last rows are reached as the first: the tick follows "0", else the given value.
    window->changeSelectAndPollingTime(QStringLiteral("u9"), false, QStringLiteral("0"));
    EXPECT_TRUE(ticked(window, QStringLiteral("u9")));
    window->changeSelectAndPollingTime(QStringLiteral("u4"), false, QString());
    EXPECT_FALSE(ticked(window, QStringLiteral("u4")));
    // The call stores the polling time in the row's record as well as setting the tick.
    EXPECT_EQ(window->rowOf(QStringLiteral("u9"))->user()->pollingTime(), QStringLiteral("0"));
    window->renameUser(QStringLiteral("u4"), QStringLiteral("Dee"));
    EXPECT_EQ(window->rowOf(QStringLiteral("u4"))->account()->text(), QStringLiteral("Dee"));
    // An id without a row changes nothing.
    window->changeSelectAndPollingTime(QStringLiteral("u2"), true, QStringLiteral("0"));
    EXPECT_EQ(window->rows().size(), 4);
    // The row's record is its own copy: the room's list keeps its value.
    EXPECT_EQ(FieldSource::toText(model->userList()->at(3).get(QStringLiteral("pollingTime"))), QString());
}

// A picker left open follows who is in the room: a participant who comes (back) gets a row at
// once, ticked only when a cell holds her, and one who leaves loses hers; the other rows keep
// their own records, also one whose entry a notice renewed. A closed picker has no rows to keep.
TEST_F(UserPickerTest, AnOpenPickerListsArrivalsAndDropsLeavers)
{
    for (const Side side : {Side::Stage, Side::Wall}) {
        SCOPED_TRACE(side == Side::Stage ? "stage" : "wall");
        area(side).shown.clear();
        participants(2);
        UserPickerWin *window = open(side);
        // The two sides name their rows differently, which keeps style rules and lookups by object
        // name apart.
        const QString prefix = side == Side::Stage ? QStringLiteral("userWinItem_") : QStringLiteral("usersWinItem_");
        // Only the row is renamed; the list still says "User 1". Finding "Kept" at the end
        // therefore proves that the row was neither rebuilt nor refreshed from the list.
        window->renameUser(QStringLiteral("u1"), QStringLiteral("Kept"));
        model->userList()->append(person("u3", "Back"));
        area(side).show(QStringLiteral("u4"), QStringLiteral("0"));
        model->userList()->append(person("u4", "Held", QStringLiteral("isUser"), 0, QStringLiteral("0")));
        // The list is u1, u2, u3, u4 here. Taking index 1 before index 0 leaves u1's position
        // unchanged for the next step.
        model->userList()->removeAt(1);      // u2 leaves
        model->userList()->removeAt(0);      // u1's entry renewed by one notice
        model->userList()->insert(0, person("u1", "User 1"));
        // The window follows once the notices that changed the list are done.
        QCoreApplication::processEvents();
        QStringList names;
        for (UserPickerItem *row : window->rows())
            names << row->objectName();
        EXPECT_EQ(names, (QStringList{prefix + "u1", prefix + "u3", prefix + "u4"}));
        EXPECT_FALSE(ticked(window, QStringLiteral("u3")));
        EXPECT_TRUE(ticked(window, QStringLiteral("u4")));
        EXPECT_EQ(window->rowOf(QStringLiteral("u1"))->account()->text(), QStringLiteral("Kept"));

        if (side == Side::Stage)
            UIUserListWin::close();
        else
            UIUsersListWin::close();
        // The window object survives closing, so the pointer can still be asked for its rows. An
        // arrival must not fill them while the picker is closed.
        model->userList()->append(person("u5", "Later"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->rows().isEmpty());
    }
}

TEST_F(UserPickerTest, OpeningAgainKeepsTheWindowAndItsPlaceAndRebuildsTheRows)
{
    participants(2);
    UserPickerWin *first = open(Side::Wall);
    EXPECT_EQ(first->size(), QSize(200, 235));
    // The window is centred on the stage in whole pixels: 825 / 2 gives 412 and 465 / 2 gives 232.
    EXPECT_EQ(first->pos(), QPoint((1025 - 200) / 2, (700 - 235) / 2));
    // A place that differs from the centre, so that a second centring on reopening would show.
    first->move(10, 20);
    UIUsersListWin::close();
    EXPECT_TRUE(first->isHidden());
    EXPECT_TRUE(first->rows().isEmpty());
    participants(3);
    wallArea.show(QStringLiteral("u3"), QStringLiteral("0"));
    // Index 2 is u3. Its entry needs "0" besides the cell, or the rebuilt row would come up clear.
    model->userList()->replace(2, person("u3", "User 3", QStringLiteral("isUser"), 0, QStringLiteral("0")));
    EXPECT_EQ(open(Side::Wall), first);
    EXPECT_EQ(first->pos(), QPoint(10, 20));
    EXPECT_EQ(first->rows().size(), 3);
    EXPECT_TRUE(ticked(first, QStringLiteral("u3")));
}

// The wall reads the videos layout and the stage the room layout; the values differ so that a
// mix-up shows. The second change comes while the picker is open, and its label must follow
// without reopening.
TEST_F(UserPickerTest, TheHeadFollowsTheRoomsLayout)
{
    loadTexts(textEntries({"UIUsersListWin_RoadVideo", "UIUserListWin_RoadVideo"}, QStringLiteral("%1={0}")));
    room->setVideosLayout(QStringLiteral("9"));
    room->setRoomLayout(QStringLiteral("4"));
    UserPickerWin *wall = open(Side::Wall);
    UserPickerWin *stagePicker = open(Side::Stage);
    EXPECT_EQ(wall->layoutLabel()->text(), QStringLiteral("UIUsersListWin_RoadVideo=9"));
    room->setRoomLayout(QStringLiteral("6"));
    EXPECT_EQ(stagePicker->layoutLabel()->text(), QStringLiteral("UIUserListWin_RoadVideo=6"));
}

TEST_F(UserPickerTest, RowsShowTheRotationBadgeAndNameAsTheirSideWants)
{
    // The presenter and the assistant both have the admin flag, but only the assistant's head may
    // carry the badge. The third name contains tags to show that names are not read as markup.
    participants({person("p", "Teacher", QStringLiteral("isServer"), 1), person("a", "Assistant", QStringLiteral("isUser"), 1),
                  person("s", "<b>Sam</b>", QStringLiteral("isUser"), 0, QStringLiteral("1700000000000"))});
    UserPickerWin *wall = open(Side::Wall);
    UserPickerWin *stagePicker = open(Side::Stage);
    stagePicker->show();
    wall->show();
    for (UserPickerWin *window : {wall, stagePicker}) {
        // isVisibleTo tells whether the badge would show if the window did, so the answer does not
        // depend on the window itself being on screen.
        EXPECT_FALSE(window->rowOf(QStringLiteral("p"))->imgHead()->adminBadge()->isVisibleTo(window));
        EXPECT_TRUE(window->rowOf(QStringLiteral("a"))->imgHead()->adminBadge()->isVisibleTo(window));
        // The head picture is square on both sides, never drawn stretched to the row's height.
        EXPECT_EQ(window->rowOf(QStringLiteral("p"))->imgHead()->headPicture()->size(), QSize(20, 20));
        QLabel *name = window->rowOf(QStringLiteral("s"))->account();
        EXPECT_EQ(name->textFormat(), Qt::PlainText);
        EXPECT_EQ(name->text(), QStringLiteral("<b>Sam</b>"));
    }
    // During the rotation the wall's box gives way to the label and the name narrows to fit it;
    // the stage keeps its box in sight, in its column: the name narrows by the label.
    UserPickerItem *onWall = wall->rowOf(QStringLiteral("s"));
    EXPECT_FALSE(onWall->cbID()->isVisibleTo(wall));
    EXPECT_TRUE(onWall->pvLabel()->isVisibleTo(wall));
    // The width depends on the label's text and font, so it is computed from the size hint: a
    // label 50 wide would leave 90 for the name.
    EXPECT_EQ(onWall->account()->width(), 180 - 40 - onWall->pvLabel()->sizeHint().width());
    UserPickerItem *onStage = stagePicker->rowOf(QStringLiteral("s"));
    EXPECT_TRUE(onStage->cbID()->isVisibleTo(stagePicker));
    EXPECT_TRUE(onStage->pvLabel()->isVisibleTo(stagePicker));
    // The stage starts from the normal name width of 120 and also keeps a gap of 2, so a label 50
    // wide would leave 68.
    EXPECT_EQ(onStage->account()->width(), 120 - onStage->pvLabel()->sizeHint().width() - 2);
    // Back out of the rotation: the wall shows the box again; the stage's box follows freedom.
    onStage->cbID()->setChecked(false);
    for (UserPickerWin *window : {wall, stagePicker})
        window->changePollingTime(QStringLiteral("s"), QString());
    EXPECT_TRUE(onWall->cbID()->isVisibleTo(wall));
    EXPECT_EQ(onWall->account()->width(), 120);
    EXPECT_EQ(onStage->account()->width(), 120);
    // The box was cleared just before, so this tick can only come from the change of polling time.
    EXPECT_TRUE(onStage->cbID()->isChecked());
}

TEST_F(UserPickerTest, Pictures)
{
    room->setVideosLayout(QStringLiteral("4"));
    room->setRoomLayout(QStringLiteral("6"));
    // The rows cover the cases that affect the layout: a badge, held videos, a name too long for
    // its column, one row in the rotation and plain ones.
    QList<Value> entries{person("t", "Mr Teacher", QStringLiteral("isServer"), 1),
                         person("a", "Assistant Lee", QStringLiteral("isUser"), 1, QStringLiteral("0")),
                         person("s1", "Alice Wonderland-Smith", QStringLiteral("isUser"), 0, QStringLiteral("0")),
                         person("s2", "Bob", QStringLiteral("isUser"), 0, QStringLiteral("1700000000000")),
                         person("s3", "Carol"), person("s4", "Dan"), person("s5", "Eve")};
    participants(entries);
    // Both areas hold the same two participants, so either picker shows them ticked.
    for (const QString &id : {QStringLiteral("a"), QStringLiteral("s1")}) {
        stageArea.show(id, QStringLiteral("0"));
        wallArea.show(id, QStringLiteral("0"));
    }
    struct Viewer { const char *name; const char *type; };
    for (const Viewer viewer : {Viewer{"presenter", "isServer"}, Viewer{"administrator", "isAdmin"}}) {
        self->setUserType(QString::fromLatin1(viewer.type));
        for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
            // Replaces the key texts of SetUp with the real ones. Without them the widths measured
            // below would mean nothing, so a failure ends the test.
            ASSERT_TRUE(testsupport::useShippedLanguage(language));
            for (const Side side : {Side::Wall, Side::Stage}) {
                UserPickerWin *window = open(side);
                // Lets pending layout work finish, so that sizes and positions are final before
                // they are measured.
                QCoreApplication::processEvents();
                // Every text of the head fits the bar.
                EXPECT_LE(window->ssLabel()->sizeHint().width() + window->layoutLabel()->sizeHint().width(),
                          window->headBox()->width());
                // A long name ends in an ellipsis, and the boxes stand in one column whether a
                // row shows the rotation label or not.
                EXPECT_EQ(testsupport::cutTexts(window).join(u", ").toStdString(), "") << language.toStdString();
                QSet<int> boxColumns;
                for (const Value &entry : entries) {
                    const QCheckBox *box = window->rowOf(entry.get(QStringLiteral("id")).toString())->cbID();
                    // On the wall the row in the rotation hides its box, and the position of a
                    // hidden box says nothing about the column.
                    if (box->isVisibleTo(window))
                        boxColumns << box->mapTo(window, QPoint()).x();
                }
                // Exactly one column also means that at least one box was visible; with none the
                // set would be empty and the check would fail.
                EXPECT_EQ(boxColumns.size(), 1) << language.toStdString();
                // Viewer, language and side are all in the name, so the eight pictures do not
                // overwrite one another; one is picker_wall_presenter_en_US.
                testsupport::savePicture(window, QStringLiteral("picker_%1_%2_%3")
                                                     .arg(side == Side::Wall ? "wall" : "stage", viewer.name, language));
                window->hide();
            }
        }
    }
}

