// The room settings window: what each room switch asks for, who sees and may use what, the
// listening time, the call and player switches stored on the web application first, the
// boxes that wait for the server's echo, the room password, and its look per role.

#include "support/ServicesFixture.h"
#include "support/NothingHappens.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "support/SkinnedClick.h"

#include "LoopbackHttpServer.h"

#include "common/PopUpManager.h"
#include "common/ShareObjUtil.h"
#include "common/UIAlert.h"
#include "common/UIText.h"
#include "event/ActionEvent.h"
#include "platform/device/FakeTrayHost.h"
#include "skins/AppStyleSheet.h"
#include "skins/QVHSlider.h"
#include "support/WaitUntil.h"
#include "viewkit/ViewSupport.h"
#include "view/manageroom/UIManageRoomWin.h"
#include "view/right/PanelBindings.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <limits>

using platform::Value;

namespace {

// Equal to nothing, itself included, so a flag with this value is neither 0 nor 1.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Each test gets a fresh room "42" and user "u1", a presenter with the managing right, both
// current in the model. Tests then change the room or the user and look at the window, at the
// captured events or at the web requests.
class RoomSettingsTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // The device choices are stored under this name, so the tests read and write a record of
        // their own.
        model->setSettingLocalSOName(QStringLiteral("settingLocalSO_test"));
        AppStyleSheet::registerOnce(*qApp);
        stage = std::make_unique<QWidget>();
        // The stage plays the application's root widget: it bears the root's object name and is
        // what PopUpManager is given.
        stage->setObjectName(QString::fromLatin1(AppStyleSheet::kApplicationRoot));
        stage->resize(1025, 700);
        PopUpManager::setApplication(stage.get());
        room = std::make_shared<Room>();
        room->setId(QStringLiteral("42"));
        model->setCurrentRoom(room);
        self = std::make_shared<User>();
        self->setId(QStringLiteral("u1"));
        self->setName(QStringLiteral("Ann"));
        self->setAccount(QStringLiteral("ann"));
        self->setPassword(QStringLiteral("s3cret"));
        model->setCurrentUser(self);
        as(QStringLiteral("isServer"), 1, 0);
    }
    void TearDown() override
    {
        // The window outlives a single show() call and would carry over into the next test. It and
        // the alert go before the stage, and PopUpManager lets go of the stage before that is
        // destroyed. A test that opened no window has null here, which delete accepts.
        delete UIManageRoomWin::win();
        UIAlert::destroyForTesting();
        PopUpManager::setApplication(nullptr);
        stage.reset();
        ServicesTest::TearDown();
    }
    // Sets the role, the right as it is now (`roomAdmin`), the login's copy of it (`purview`) and
    // the platform together. So as("isUser", 1, 0) is an assistant who was given the right during
    // the class.
    void as(const QString &type, double roomAdmin, double purview, const QString &platform = QStringLiteral("1"))
    {
        self->setUserType(type);
        self->setRoomAdmin(roomAdmin);
        self->setPurviewFlag(purview);
        model->setCurrentPlatform(platform);
    }
    // show() brings up the same window again if there is one, and opening it may start a password
    // fetch. As box() goes through here too, even looking up a box counts as an opening.
    UIManageRoomWin *window() { return UIManageRoomWin::show(); }
    QCheckBox *box(const char *name) { return window()->checkBox(QString::fromLatin1(name)); }
    // An event that is no ActionEvent makes the cast null and gives a default Value instead of a
    // null dereference.
    static Value wire(const platform::events::EventPtr &event)
    {
        const auto action = std::dynamic_pointer_cast<ActionEvent>(event);
        return action ? action->toWire() : Value();
    }
    // Empty both when there is no alert and when there is one that is not showing, so comparing
    // with QString() checks that nothing is said.
    static QString alertText() { return UIAlert::win() && UIAlert::isShowing() ? UIAlert::win()->message()->text() : QString(); }
    // Shown in its window: every container up to the window shown.
    bool shown(QWidget *widget) { return widget && widget->isVisibleTo(window()); }

    std::unique_ptr<QWidget> stage;
    // The model holds this same record, so setting a field here reaches the window just as the
    // server's echo would.
    std::shared_ptr<Room> room;
    std::shared_ptr<User> self;
    // Declared before the scope that keeps its address: members are destroyed in reverse order, so
    // the scope ends while the tray still exists.
    platform::device::FakeTrayHost tray{true};
    platform::device::TrayHostScope trayScope{&tray};
};

} // namespace

// Clicks each switch from four room values and checks the single event that leaves. The asked
// value comes from the room's present value, and nothing here sends an echo back.
TEST_F(RoomSettingsTest, ARoomSwitchAsksForOnWhenItIsOffAndOffForEveryOtherValue)
{
    struct Case {
        const char *box;
        QString type;
        // A pointer to the setter lets one loop put the room's own flag for each switch to any
        // value.
        void (Room::*set)(const double &);
        const char *field;
        QString operatorField;     // the sender's fields the event names, beside the value
    };
    const Case cases[] = {
        {"UIManageRoomWin_ListenFlag", "listenEvent", &Room::setListenFlag, "listenFlag", "operatorType"},
        {"UIManageRoomWin_ForbidPrivateChat", "forbidPrivateChatEvent", &Room::setForbidPrivateChatFlag, "forbidPrivateChatFlag",
         "operatorType"},
        {"UIManageRoomWin_Lock", "lockEvent", &Room::setLock, "lock", "operatorType"},
        {"cbSysLock", "sysLockEvent", &Room::setSysLock, "sysLock", "operatorName"},
        {"UIManageRoomWin_ShareScreenVideoFlag", "controlVideoEvent", &Room::setSsVideoFlag, "videoFlag", ""},
        {"UIManageRoomWin_HandwriteVideoFlag", "controlVideoEvent", &Room::setHwVideoFlag, "videoFlag", ""},
        {"UIManageRoomWin_MonitoringFlag", "monitorEvent", &Room::setMonitoringFlag, "monitoringFlag", "operatorType"},
        // The edit events name the room field they change in `editType`.
        {"UIManageRoomWin_ApprovalChatFlag", "editRoomEvent", &Room::setApprovalChatFlag, "approvalChatFlag", ""},
        {"UIManageRoomWin_OnlyToAdminChatFlag", "editRoomEvent", &Room::setOnlyToAdminChatFlag, "onlyToAdminChatFlag", ""},
    };
    // A disabled box ignores click(), and some of these boxes are usable for the presenter only,
    // so the test runs as one.
    as(QStringLiteral("isServer"), 1, 1);
    // Pairs of the room's value and the value asked for. Only 0 leads to 1; a 2 counts as on and
    // leads to 0, and so does NaN, which is not equal to 0.
    const std::pair<double, double> toggles[] = {{0, 1}, {1, 0}, {2, 0}, {NaN, 0}};
    for (const Case &c : cases) {
        auto sent = capture(c.type);
        for (const auto &[current, next] : toggles) {
            SCOPED_TRACE(std::string(c.box) + " from " + std::to_string(current));
            (room.get()->*c.set)(current);
            // Emptied before each click, so a size of one proves that this click sent exactly one
            // event.
            sent->clear();
            box(c.box)->click();
            ASSERT_EQ(sent->size(), 1);
            const Value record = wire(sent->first());
            // Edit events have no field named after the flag: the name travels in `editType` and
            // the new value in `editData`.
            if (c.type == QLatin1String("editRoomEvent")) {
                // Texts, not numbers.
                EXPECT_EQ(record.get("editData").stringOr(), next == 1 ? QStringLiteral("1") : QStringLiteral("0"));
                EXPECT_EQ(record.get("editType").stringOr(), QString::fromLatin1(c.field));
            } else {
                EXPECT_EQ(record.get(c.field).toNumber(), next);
            }
            // Switches with an empty name here have no sender field to check; for the others any
            // text that is not empty will do.
            if (!c.operatorField.isEmpty()) {
                EXPECT_FALSE(record.get(c.operatorField).stringOr().isEmpty());
            }
        }
    }
    // The video switches name their kind.
    auto videos = capture(QStringLiteral("controlVideoEvent"));
    // The argument arrives unchanged as `controlType`. The calls go straight to the window's
    // method, without a box, and each sends one event.
    window()->setControlVideo(QStringLiteral("hw"));
    window()->setControlVideo(QStringLiteral("other"));
    ASSERT_EQ(videos->size(), 2);
    EXPECT_EQ(wire(videos->at(0)).get("controlType").stringOr(), QStringLiteral("hw"));
    EXPECT_EQ(wire(videos->at(1)).get("controlType").stringOr(), QStringLiteral("other"));
}

// The rule is the reverse of the room switches': only exactly 1 counts as on. From a room value of
// 2 a ban box asks for 1, where a room switch would ask for 0.
TEST_F(RoomSettingsTest, BanBoxesLiftOnlyABanOfExactlyOneAndSetItForAnyOtherValue)
{
    struct Case { const char *box; const char *type; void (Room::*set)(const double &); };
    const Case cases[] = {
        {"UIUserListItem_BanAllVideo", "limitAllVideoEvent", &Room::setLimitAllVideoFlag},
        {"UIUserListItem_BanAllAudio", "limitAllAudioEvent", &Room::setLimitAllAudioFlag},
        {"UIUserListItem_BanAllMessage", "limitAllMessageEvent", &Room::setLimitAllMessageFlag},
    };
    // Pairs of the room's value and the limit asked for. At 2 or NaN the box stands unticked, so
    // the click ticks it and asks for 1.
    const std::pair<double, double> limits[] = {{1, 0}, {0, 1}, {2, 1}, {NaN, 1}};
    for (const Case &c : cases) {
        auto sent = capture(QString::fromLatin1(c.type));
        for (const auto &[current, limit] : limits) {
            SCOPED_TRACE(std::string(c.box) + " from " + std::to_string(current));
            (room.get()->*c.set)(current);
            sent->clear();
            box(c.box)->click();
            ASSERT_EQ(sent->size(), 1);
            EXPECT_EQ(wire(sent->first()).get("limit").toNumber(), limit);
        }
    }
}

TEST_F(RoomSettingsTest, BanBoxesAskForWhatTheClickMadeOfThemBeforeTheRoomFollows)
{
    // Tick, then untick, before any echo has changed the room: set, then lift.
    for (const auto &[name, type] : {std::pair{"UIUserListItem_BanAllVideo", "limitAllVideoEvent"},
                                     std::pair{"UIUserListItem_BanAllAudio", "limitAllAudioEvent"},
                                     std::pair{"UIUserListItem_BanAllMessage", "limitAllMessageEvent"}}) {
        SCOPED_TRACE(name);
        auto sent = capture(QString::fromLatin1(type));
        QCheckBox *ban = box(name);
        // This is the first of the two clicks, made by the helper at the far end of the box, so
        // that part of it must react as well. The click() below is the second, hence two events in
        // all.
        ASSERT_TRUE(testsupport::takesClickAtItsRightEnd(ban));
        EXPECT_TRUE(ban->isChecked());
        ban->click();
        EXPECT_FALSE(ban->isChecked());
        // The room keeps its old value through both clicks. A box that worked from the room would
        // ask for 1 twice; 1 and then 0 shows that the box's own state decides.
        ASSERT_EQ(sent->size(), 2);
        EXPECT_EQ(wire(sent->at(0)).get("limit").toNumber(), 1);
        EXPECT_EQ(wire(sent->at(1)).get("limit").toNumber(), 0);
    }
    // The room's echo marks the boxes of every manager.
    room->setLimitAllVideoFlag(1);
    EXPECT_TRUE(box("UIUserListItem_BanAllVideo")->isChecked());
    room->setLimitAllVideoFlag(0);
    EXPECT_FALSE(box("UIUserListItem_BanAllVideo")->isChecked());
}

// Each case gives the complete lists for one viewer, so a control too many fails just as a missing
// one does. The lists are compared in order: rows first, then cells, each in the order of `rows`,
// `cells` and `checked` below.
TEST_F(RoomSettingsTest, WhoSeesAndMayUseWhatByRoleRightsAndPlatform)
{
    // What each viewer sees (rows and cells with rules of their own) and may use.
    struct Case {
        const char *type;
        double roomAdmin, purview;
        const char *platform;
        QStringList shown;
        QStringList usable;
        bool tray = true;   // the desktop has one
    };
    // Usable for whoever manages the room, by role or by right. "btHSlider" is the slider and no
    // box, so the loop below fetches it differently.
    const QStringList roomSwitches = {"UIManageRoomWin_ForbidPrivateChat", "UIManageRoomWin_Lock", "cbSysLock",
                                      "UIManageRoomWin_OpenCall", "UIManageRoomWin_HandwriteVideoFlag", "btHSlider"};
    // Usable in the presenter's cases only; an administrator does not get them.
    const QStringList presenters = {"UIManageRoomWin_MonitoringFlag", "cbSynchOperate", "UIManageRoomWin_ShieldEnterSound"};
    // In these cases R8 shows on platforms "1" and "2", cbAutomaticLogin on "1" only, and
    // cbExitMinTray on "1" when there is a tray. UIManageRoomWin_MessageReminding is usable on "0"
    // only. L and R1 go with managing the room, and UIManageRoomWin_DissolveRoom with the
    // administrator's role.
    const Case cases[] = {
        {"isServer", 1, 1, "1", {"L", "R1", "R8", "cbExitMinTray", "cbAutomaticLogin"}, roomSwitches + presenters},
        // The presenter and an administrator manage by their role, whatever `roomAdmin` says.
        {"isServer", 0, 0, "0", {"L", "R1"}, roomSwitches + presenters + QStringList{"UIManageRoomWin_MessageReminding"}},
        {"isAdmin", 0, 0, "1", {"L", "R1", "R8", "cbExitMinTray", "cbAutomaticLogin", "UIManageRoomWin_DissolveRoom"},
         roomSwitches + QStringList{"UIManageRoomWin_DissolveRoom"}},
        {"isAdmin", 1, 1, "2", {"L", "R1", "R8", "UIManageRoomWin_DissolveRoom"}, roomSwitches + QStringList{"UIManageRoomWin_DissolveRoom"}},
        // The listening and password row follows the right as it is now, not the login's copy
        // of it (`purviewFlag`): given during the class, taken during the class.
        {"isUser", 1, 0, "3", {"L", "R1"}, roomSwitches},
        {"isUser", 0, 0, "1", {"R8", "cbExitMinTray", "cbAutomaticLogin"}, {}},
        {"isUser", 0, 1, "0", {}, {"UIManageRoomWin_MessageReminding"}},
        // No tray to keep the room in: no such choice.
        {"isUser", 0, 0, "1", {"R8", "cbAutomaticLogin"}, {}, false},
        {"isAdmin", 0, 0, "1", {"L", "R1", "R8", "cbAutomaticLogin", "UIManageRoomWin_DissolveRoom"},
         roomSwitches + QStringList{"UIManageRoomWin_DissolveRoom"}, false},
    };
    const QStringList rows = {"L", "R1", "R8"};
    const QStringList cells = {"cbExitMinTray", "cbAutomaticLogin", "UIManageRoomWin_DissolveRoom"};
    const QStringList checked = roomSwitches + presenters + QStringList{"UIManageRoomWin_MessageReminding", "UIManageRoomWin_DissolveRoom"};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " roomAdmin " + std::to_string(c.roomAdmin) + " purview "
                     + std::to_string(c.purview) + " platform " + c.platform + (c.tray ? "" : ", no tray"));
        // One window serves all the cases, so each case also checks that whatever the viewer
        // before could see or use has been taken back.
        tray.setAvailable(c.tray);
        as(QString::fromLatin1(c.type), c.roomAdmin, c.purview, QString::fromLatin1(c.platform));
        UIManageRoomWin *w = window();
        QStringList seen, usable;
        // The stage is never shown in this test, so isVisible() would be false for every row;
        // shown() asks only about the way up to the window.
        for (const QString &row : rows)
            if (shown(w->row(row)))
                seen << row;
        for (const QString &cell : cells)
            if (shown(w->cell(cell)))
                seen << cell;
        for (const QString &name : checked) {
            // The two branches give different pointer types, so one is cast to QWidget for the
            // conditional to have a common type.
            QWidget *control = name == QLatin1String("btHSlider") ? static_cast<QWidget *>(w->btHSlider()) : w->checkBox(name);
            if (control->isEnabled())
                usable << name;
        }
        EXPECT_EQ(seen, c.shown);
        EXPECT_EQ(usable, c.usable);
        // Rows R2 to R7 and the buffer row are there for everybody.
        for (const char *row : {"B", "R2", "R3", "R4", "R5", "R6", "R7"})
            EXPECT_TRUE(shown(w->row(QString::fromLatin1(row)))) << row;
    }
}

TEST_F(RoomSettingsTest, MarksFollowTheRoomOnlyAtExactlyOneAndEmptyOnceTheRoomIsGone)
{
    // Opened once and kept: the changes below must reach the window while it is open, with no
    // second show() to refresh it.
    UIManageRoomWin *w = window();
    QCheckBox *lock = w->checkBox(QStringLiteral("UIManageRoomWin_Lock"));
    // This box reads the same `lock` field as the lock box, so the two marks come and go together.
    QCheckBox *dissolve = w->checkBox(QStringLiteral("UIManageRoomWin_DissolveRoom"));
    room->setLock(1);
    EXPECT_TRUE(lock->isChecked());
    EXPECT_TRUE(dissolve->isChecked());
    // The mark wants exactly 1, so 2 clears it, although a click on the lock box at 2 asks for
    // off.
    room->setLock(2);
    EXPECT_FALSE(lock->isChecked());
    EXPECT_FALSE(dissolve->isChecked());
    // A new room record is followed at once, its fields too.
    auto next = std::make_shared<Room>();
    // Filled in before the record becomes current, so the values checked next come from the change
    // of record and not from a change of field. The later setCallFlag(0) then shows that the new
    // record's fields are followed.
    next->setCallFlag(1);
    next->setListenTime(30);
    next->setBufferTime(25);
    model->setCurrentRoom(next);
    EXPECT_TRUE(w->checkBox(QStringLiteral("UIManageRoomWin_OpenCall"))->isChecked());
    EXPECT_EQ(w->tiListenTime()->text(), QStringLiteral("30"));
    EXPECT_EQ(w->btHSlider()->value(), 25);
    next->setCallFlag(0);
    EXPECT_FALSE(w->checkBox(QStringLiteral("UIManageRoomWin_OpenCall"))->isChecked());
    // A missing room after a first value: the empty values.
    next->setCallFlag(1);
    // The call flag was put back to 1 just before, so only the loss of the room can untick the
    // box.
    model->setCurrentRoom(nullptr);
    EXPECT_FALSE(w->checkBox(QStringLiteral("UIManageRoomWin_OpenCall"))->isChecked());
    EXPECT_EQ(w->tiListenTime()->text(), QString());
    EXPECT_EQ(w->btHSlider()->value(), 0);
    // The rights come and go without reopening (an assistant's: a presenter keeps them).
    model->setCurrentRoom(room);
    // SetUp made this user a presenter, who manages whatever `roomAdmin` says, so the role has to
    // change before the right can make a difference.
    self->setUserType(QStringLiteral("isUser"));
    self->setRoomAdmin(0);
    EXPECT_FALSE(lock->isEnabled());
    EXPECT_FALSE(shown(w->row(QStringLiteral("R1"))));
    self->setRoomAdmin(1);
    EXPECT_TRUE(lock->isEnabled());
    EXPECT_TRUE(shown(w->row(QStringLiteral("R1"))));
}

TEST_F(RoomSettingsTest, ABoxThatGetsNoEchoShowsTheRoomsValueAgainWithAMessage)
{
    // textEntries() gives each key its own name in angle brackets as its text, so a message can be
    // checked without relying on any language's wording.
    loadTexts(textEntries({"UIManageRoomWin_NotApplied"}));
    QCheckBox *approval = box("UIManageRoomWin_ApprovalChatFlag");
    approval->click();
    EXPECT_TRUE(approval->isChecked());
    // The test moves the clock itself. One millisecond short of the limit the box still shows the
    // click; the next millisecond reaches the limit and brings back the room's value.
    clock.advance(UIManageRoomWin::kEchoTimeoutMs - 1);
    EXPECT_TRUE(approval->isChecked());
    clock.advance(1);
    EXPECT_FALSE(approval->isChecked());
    EXPECT_EQ(alertText(), QStringLiteral("<UIManageRoomWin_NotApplied>"));

    // So do the video and audio bans, which the room record keeps too.
    UIAlert::destroyForTesting();
    // The first alert has been destroyed, so the text read below can only come from this box.
    QCheckBox *noVideos = box("UIUserListItem_BanAllVideo");
    noVideos->click();
    clock.advance(UIManageRoomWin::kEchoTimeoutMs);
    EXPECT_FALSE(noVideos->isChecked());
    EXPECT_EQ(alertText(), QStringLiteral("<UIManageRoomWin_NotApplied>"));

    // With the echo in time the box keeps its state and nothing is said.
    UIAlert::destroyForTesting();
    QCheckBox *monitoring = box("UIManageRoomWin_MonitoringFlag");
    monitoring->click();
    // This is the echo. It ends the wait, so running the clock through the whole limit afterwards
    // neither unticks the box nor brings up a message.
    room->setMonitoringFlag(1);
    clock.advance(UIManageRoomWin::kEchoTimeoutMs);
    EXPECT_TRUE(monitoring->isChecked());
    EXPECT_EQ(alertText(), QString());
}

// The time is sent when the field loses focus. The room's own time stays at 30 throughout, as no
// echo is played here.
TEST_F(RoomSettingsTest, ListeningTimeLeavesOnFocusOutOnlyWhenChangedAndNeverWrapsRound)
{
    loadTexts(textEntries({"UIManageRoomWin_ListenTimeRange"}));
    // The listening switch is on, and the time's event has to carry that state along: `listenFlag`
    // is expected to be 1 below.
    room->setListenFlag(1);
    room->setListenTime(30);
    UIManageRoomWin *w = window();
    auto sent = capture(QStringLiteral("listenEvent"));
    QLineEdit *input = w->tiListenTime();
    // The event is sent straight to the field, so the test needs neither a shown window nor real
    // keyboard focus.
    const auto leave = [input] {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(input, &out);
    };
    // The field still reads 30, as the room does, so leaving it sends nothing.
    leave();
    EXPECT_TRUE(sent->isEmpty());
    input->clear();
    // The letter is refused while typing, so "4x5" leaves "45".
    QTest::keyClicks(input, QStringLiteral("4x5"));
    EXPECT_EQ(input->text(), QStringLiteral("45"));
    leave();
    ASSERT_EQ(sent->size(), 1);
    EXPECT_EQ(wire(sent->at(0)).get("listenTime").toNumber(), 45);
    EXPECT_EQ(wire(sent->at(0)).get("listenFlag").toNumber(), 1);
    // An empty field means 0 and is sent as such, since it differs from the room's 30.
    input->clear();
    leave();
    ASSERT_EQ(sent->size(), 2);
    EXPECT_EQ(wire(sent->at(1)).get("listenTime").toNumber(), 0);

    // Past the signed 32-bit range: refused with a message, the room's time shown again. More
    // digits than the largest time has are not taken at all.
    QTest::keyClicks(input, QStringLiteral("429496730612"));
    // Ten digits are taken, as many as 2147483647 has, and the last two typed are dropped.
    // 4294967306 is 2^32 + 10, so a conversion that wrapped round would send a harmless-looking
    // 10.
    EXPECT_EQ(input->text(), QStringLiteral("4294967306"));
    leave();
    EXPECT_EQ(sent->size(), 2);
    EXPECT_EQ(alertText(), QStringLiteral("<UIManageRoomWin_ListenTimeRange>"));
    // The value comes back from the room, not from the 45 or 0 sent before.
    EXPECT_EQ(input->text(), QStringLiteral("30"));
    // The limit itself is still a valid time; one more gives no value at all.
    EXPECT_EQ(UIManageRoomWin::listenTimeOf(QStringLiteral("2147483647")), 2147483647);
    EXPECT_EQ(UIManageRoomWin::listenTimeOf(QStringLiteral("2147483648")), std::nullopt);
}

// The player switch takes the path with "Success" and the call switch the one with a refusal. An
// event tells the room about a change, so it must not leave before the web application has stored
// that change.
TEST_F(RoomSettingsTest, CallAndPlayerAreStoredOnTheWebApplicationFirstByEveryManager)
{
    LoopbackHttpServer web;
    ASSERT_TRUE(web.listen());
    model->setHttpUrl(QString::fromLatin1(web.url("/web")));
    model->setRoomPwd(-1);      // no room password to fetch: the switches' requests only
    auto calls = capture(QStringLiteral("callEvent"));
    auto players = capture(QStringLiteral("dibblingEvent"));
    // Makes the call box start ticked, so the click on it further down asks for off.
    room->setCallFlag(1);

    // Stored first: a POST form (it carries the password), the event only after "Success". So
    // for an assistant given the right during the class, whose login's `purviewFlag` is 0.
    as(QStringLiteral("isUser"), 1, 0);
    web.respond("/web", 200, "<root><result>Success</result></root>");
    box("UIManageRoomWin_OpenPlayer")->click();
    // The event loop has not run since the click, so the answer cannot have been handled yet. An
    // event here would have left without waiting for it.
    EXPECT_TRUE(players->isEmpty());
    ASSERT_TRUE(testsupport::waitUntil([&] { return players->size() == 1; }));
    // The room's player value was left at its default, so the click turns it on; the event and the
    // stored form both say 1.
    EXPECT_EQ(wire(players->at(0)).get("dibbling").toNumber(), 1);
    ASSERT_EQ(web.requests().size(), 1);
    const auto &request = web.requests().first();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_FALSE(request.target.contains("password"));
    EXPECT_TRUE(request.body.contains("editType=dibbling"));
    EXPECT_TRUE(request.body.contains("editData=1"));

    // Refused: the reason shows, nothing leaves and the box shows the room's value again.
    web.respond("/web", 200, "<root><result>Fail</result><resultInfo>Not now</resultInfo></root>");
    QCheckBox *call = box("UIManageRoomWin_OpenCall");
    call->click();
    // The click shows on the box at once. The tick coming back is then the sign that the refusal
    // has been handled, and the checks after the wait rely on that.
    EXPECT_FALSE(call->isChecked());
    ASSERT_TRUE(testsupport::waitUntil([&] { return call->isChecked(); }));
    EXPECT_TRUE(calls->isEmpty());
    EXPECT_EQ(alertText(), QStringLiteral("Not now"));
}

// Follows one password through fetch, display, storing and reopening. The server gives the same
// body to every request, so a later fetch brings the first password again, whatever was stored in
// between.
TEST_F(RoomSettingsTest, TheFieldShowsTheRoomsPasswordSoABareOkKeepsIt)
{
    LoopbackHttpServer web;
    ASSERT_TRUE(web.listen());
    // The leading space belongs to the password. It must survive the reading of the XML, the
    // model, the field and the form, so trimming anywhere along the way makes this test fail.
    web.respond("/web", 200, "<root><result>Success</result><roomPassword> open sesame</roomPassword></root>");
    model->setHttpUrl(QString::fromLatin1(web.url("/web")));
    model->setRoomPwd(1);
    as(QStringLiteral("isServer"), 1, 1);
    // Opening the window as a manager starts the fetch; the field fills only when the answer
    // arrives.
    UIManageRoomWin *w = window();
    EXPECT_EQ(w->tiRoomPassword()->echoMode(), QLineEdit::Password);
    // Fetched by a POST form (it carries the user's key), shown as the room has it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->tiRoomPassword()->text() == QStringLiteral(" open sesame"); }));
    ASSERT_EQ(web.requests().size(), 1);
    EXPECT_EQ(web.requests().first().method, QByteArray("POST"));
    EXPECT_FALSE(web.requests().first().target.contains("s3cret"));
    EXPECT_TRUE(web.requests().first().body.contains("action=getRoomPassword"));
    EXPECT_TRUE(web.requests().first().body.contains("password=s3cret"));
    EXPECT_EQ(model->roomPassword(), QStringLiteral(" open sesame"));

    // A bare OK stores the same password again.
    auto edits = capture(QStringLiteral("editRoomEvent"));
    // Stores whatever the field holds. The event follows the web application's answer, so waiting
    // for it means that the request has been made as well.
    w->setRoomPassword();
    ASSERT_TRUE(testsupport::waitUntil([&] { return edits->size() == 1; }));
    ASSERT_EQ(web.requests().size(), 2);
    EXPECT_EQ(web.requests().at(1).method, QByteArray("POST"));
    EXPECT_TRUE(web.requests().at(1).body.contains("editType=roomPassword"));
    // The space is written as %20 in the form, the leading one included.
    EXPECT_TRUE(web.requests().at(1).body.contains("editData=%20open%20sesame"));
    EXPECT_EQ(wire(edits->first()).get("editData").stringOr(), QStringLiteral(" open sesame"));

    // A new one leaves as typed.
    w->tiRoomPassword()->setText(QStringLiteral("new-room-secret"));
    w->setRoomPassword();
    // Waits for the third request itself, since only its contents matter here.
    ASSERT_TRUE(testsupport::waitUntil([&] { return web.requests().size() == 3; }));
    EXPECT_TRUE(web.requests().at(2).body.contains("editData=new-room-secret"));
    EXPECT_FALSE(web.requests().at(2).target.contains("secret"));

    // Opened again, the field drops what was typed and shows the room's password again.
    w->tiRoomPassword()->setText(QStringLiteral("typed but not stored"));
    // Shows the same window again, so `w` stays valid. The four requests are the first fetch, two
    // stores and the fetch made by this opening.
    window();
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->tiRoomPassword()->text() == QStringLiteral(" open sesame"); }));
    EXPECT_EQ(web.requests().size(), 4);
}

// An empty field is not sent straight away: setRoomPassword() puts up a question, and only ok()
// lets the request go. After no() both the web application and the room stay untouched.
TEST_F(RoomSettingsTest, AnEmptyFieldRemovesTheRoomsPasswordOnlyAfterTheQuestion)
{
    loadTexts(textEntries({"UIManageRoomWin_RemoveRoomPassword"}));
    LoopbackHttpServer web;
    ASSERT_TRUE(web.listen());
    web.respond("/web", 200, "<root><result>Success</result><roomPassword>open-sesame</roomPassword></root>");
    model->setHttpUrl(QString::fromLatin1(web.url("/web")));
    model->setRoomPwd(1);
    as(QStringLiteral("isServer"), 1, 1);
    UIManageRoomWin *w = window();
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->tiRoomPassword()->text() == QStringLiteral("open-sesame"); }));
    // The opening fetch is already counted here, so later comparisons see only what the password
    // button adds.
    const qsizetype fetched = web.requests().size();
    auto edits = capture(QStringLiteral("editRoomEvent"));

    w->tiRoomPassword()->clear();
    w->setRoomPassword();
    EXPECT_EQ(alertText(), QStringLiteral("<UIManageRoomWin_RemoveRoomPassword>"));
    UIAlert::no();
    // That nothing is sent cannot be waited for as a condition, so the test lets some time pass
    // and then looks.
    testsupport::nothingHappensFor(100);
    EXPECT_EQ(web.requests().size(), fetched);
    EXPECT_TRUE(edits->isEmpty());

    // The field is still empty after the refusal, so the same question comes up again, this time
    // to be accepted.
    w->setRoomPassword();
    UIAlert::ok();
    ASSERT_TRUE(testsupport::waitUntil([&] { return edits->size() == 1; }));
    ASSERT_EQ(web.requests().size(), fetched + 1);
    EXPECT_TRUE(web.requests().last().body.contains("editType=roomPassword"));
    // The form may have further fields after this one or end with it. Either way nothing may
    // follow the equals sign, which is what tells a removal from a new password.
    EXPECT_TRUE(web.requests().last().body.contains("editData=&") || web.requests().last().body.endsWith("editData="));
}

TEST_F(RoomSettingsTest, ThePasswordIsFetchedOnlyForAManagerOfARoomWithOneAndKeptOnARefusal)
{
    LoopbackHttpServer web;
    ASSERT_TRUE(web.listen());
    model->setHttpUrl(QString::fromLatin1(web.url("/web")));
    // Not for one whose right was taken during the class, whatever her login's `purviewFlag`.
    struct Case { double roomAdmin, purview, roomPwd; };
    // In order: the right was taken while the login's copy still says 1, a user who never had it,
    // and a manager of a room without a password (-1). None of them may cause a request.
    for (const Case c : {Case{0, 1, 1}, Case{0, 0, 1}, Case{1, 1, -1}}) {
        as(QStringLiteral("isUser"), c.roomAdmin, c.purview);
        model->setRoomPwd(c.roomPwd);
        window();
    }
    testsupport::nothingHappensFor(100);
    // Also makes sure that the first() below is the assistant's fetch and not a request left over
    // from these cases.
    EXPECT_TRUE(web.requests().isEmpty());

    // An assistant given the right during the class (her login's `purviewFlag` 0) is answered.
    as(QStringLiteral("isUser"), 1, 0);
    model->setRoomPwd(1);
    // The answer has to be in place before window(), which starts the fetch.
    web.respond("/web", 200, "<root><result>Success</result><roomPassword>given</roomPassword></root>");
    window();
    ASSERT_TRUE(testsupport::waitUntil([&] { return model->roomPassword() == QStringLiteral("given"); }));
    EXPECT_TRUE(web.requests().first().body.contains("action=getRoomPassword"));

    // "null" is no password; a refusal shows its reason and keeps the password.
    as(QStringLiteral("isServer"), 1, 1);
    // 0 leads to a fetch just as 1 does; -1 is the value that stopped it above.
    model->setRoomPwd(0);
    // Set beforehand so that the password turning empty shows that the "null" answer has arrived
    // and been applied.
    model->setRoomPassword(QStringLiteral("kept"));
    web.respond("/web", 200, "<root><result>Success</result><roomPassword>null</roomPassword></root>");
    UIManageRoomWin *w = window();
    ASSERT_TRUE(testsupport::waitUntil([&] { return model->roomPassword().isEmpty(); }));
    EXPECT_EQ(w->tiRoomPassword()->text(), QString());
    model->setRoomPassword(QStringLiteral("kept"));
    web.respond("/web", 200, "<root><result>Fail</result><resultInfo>Managers only</resultInfo></root>");
    window();
    // The alert is the sign that the refusal has been handled. Checked any earlier, the password
    // would be unchanged simply because no answer had come.
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertText() == QStringLiteral("Managers only"); }));
    EXPECT_EQ(model->roomPassword(), QStringLiteral("kept"));
    // The field shows the model's password after a failed fetch, so a bare OK would store "kept"
    // and not an empty one.
    EXPECT_EQ(w->tiRoomPassword()->text(), QStringLiteral("kept"));
}

TEST_F(RoomSettingsTest, SliderSendsEveryReleaseAndItsTipReadsTenths)
{
    loadTexts(QStringLiteral("<node key=\"UIManageRoomWin_BufferTimeTip\" value=\"{0} s\"/>"));
    // The buffer time is kept in tenths of a second: 25 reads as 2.5 s.
    room->setBufferTime(25);
    UIManageRoomWin *w = window();
    EXPECT_EQ(w->btHSlider()->toolTip(), QStringLiteral("2.5 s"));
    w->btHSlider()->setValue(50);
    // Whole seconds are written without a decimal: 50 gives "5" and not "5.0".
    EXPECT_EQ(w->btHSlider()->toolTip(), QStringLiteral("5 s"));
    EXPECT_EQ(UIManageRoomWin::setHSliderFormatFunction(15), QStringLiteral("1.5"));
    EXPECT_EQ(UIManageRoomWin::setHSliderFormatFunction(0), QStringLiteral("0"));
    auto sent = capture(QStringLiteral("bufferEvent"));
    // The room already has 25 and the same value is released twice, yet both releases send an
    // event: the slider does not compare as the listening time does.
    w->btHSliderRelease(25);
    w->btHSliderRelease(25);
    ASSERT_EQ(sent->size(), 2);
    EXPECT_EQ(wire(sent->at(1)).get("bufferTime").toNumber(), 25);
}

// A click flips the flag in the model in any case, but writes to the stored record only if there
// already is one.
TEST_F(RoomSettingsTest, DeviceChoicesFlipTheModelAndTheStoredRecordWhenThereIsOne)
{
    UIManageRoomWin *w = window();
    // No stored record: this run only.
    box("UIManageRoomWin_ShieldSystemInfoFlag")->click();
    EXPECT_TRUE(model->shieldSystemInfoFlag());
    // Still no record after the click: the choice must not create one by itself.
    EXPECT_TRUE(ShareObjUtil::getLocalShareObj(model->settingLocalSOName()).isNull());
    Value stored = Value::object();
    // Any content makes it an existing record, so a field that has nothing to do with the choice
    // is enough.
    stored.set(QStringLiteral("camIndex"), 0);
    ShareObjUtil::setLocalShareObj(model->settingLocalSOName(), stored);
    box("UIManageRoomWin_ShieldEnterSound")->click();
    EXPECT_TRUE(model->shieldEnterSoundFlag());
    EXPECT_TRUE(w->checkBox(QStringLiteral("UIManageRoomWin_ShieldEnterSound"))->isChecked());
    EXPECT_TRUE(ShareObjUtil::getLocalShareObj(model->settingLocalSOName()).get("shieldEnterSoundFlag").toBool());
}

// "Close to tray" changes what a kept closing does, both ways; whether the closing question is
// asked is the question's own "Don't ask again".
TEST_F(RoomSettingsTest, CloseToTrayChangesOnlyWhatAKeptClosingDoes)
{
    // Both settings of the closing question are tried, as the box must leave either of them as it
    // was.
    for (const int notAlert : {0, 1}) {
        SCOPED_TRACE(notAlert);
        Value stored = Value::object();
        stored.set(QStringLiteral("exitType"), 0);
        stored.set(QStringLiteral("notAlert"), notAlert);
        ShareObjUtil::setLocalShareObj(model->settingLocalSOName(), stored);
        // The model is given the same values as the stored record, so the two agree before the
        // first click.
        model->setExitType(0);
        model->setNotAlert(notAlert);
        QCheckBox *closeToTray = box("cbExitMinTray");
        // An `exitType` of 0 is the ticked state, so the first click below unticks the box and
        // gives 1, and the second brings back 0.
        ASSERT_TRUE(closeToTray->isChecked());
        for (const int exitType : {1, 0}) {
            closeToTray->click();
            const Value now = ShareObjUtil::getLocalShareObj(model->settingLocalSOName());
            EXPECT_EQ(now.get("exitType").toInt(), exitType);
            EXPECT_EQ(model->exitType(), exitType);
            // Each click writes the record anew, so the field beside the changed one is checked in
            // the record and in the model.
            EXPECT_EQ(now.get("notAlert").toInt(), notAlert);
            EXPECT_EQ(model->notAlert(), notAlert);
        }
    }
}

// Saves six pictures, three viewers in two languages, and measures the texts on the way. The room
// is filled with values first so that marks, time and slider have something to show.
TEST_F(RoomSettingsTest, PicturesForThePresenterTheAdministratorAndAUser)
{
    room->setLock(1);
    room->setListenTime(30);
    room->setBufferTime(25);
    room->setApprovalChatFlag(1);
    room->setLimitAllVideoFlag(1);
    model->setRoomPassword(QStringLiteral("open-sesame"));     // shown masked
    // The window has to be really laid out here, unlike in the role test, because widths are
    // measured and pictures taken.
    stage->show();
    struct Viewer { const char *name; const char *type; double roomAdmin, purview; };
    const Viewer viewers[] = {{"presenter", "isServer", 1, 1}, {"administrator", "isAdmin", 1, 1}, {"user", "isUser", 0, 0}};
    for (const char *language : {"en_US", "zh_CN"}) {
        // The language is in place before the window is opened for each viewer.
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        for (const Viewer &v : viewers) {
            as(QString::fromLatin1(v.type), v.roomAdmin, v.purview);
            UIManageRoomWin *w = window();
            // Lets pending layout work finish, as the widths checked next would otherwise still be
            // those of the viewer or language before.
            QApplication::processEvents();
            // No label is cut: every box in a shown cell has the room its text needs.
            for (const QString &name : w->boxNames()) {
                QCheckBox *b = w->checkBox(name);
                if (shown(b)) {
                    // A box narrower than its size hint would cut its label. Hidden boxes are left
                    // out, since a layout gives them no room of their own.
                    EXPECT_GE(b->width(), b->sizeHint().width()) << language << " " << name.toStdString();
                }
            }
            // The listening row holds its three cells whole.
            if (shown(w->row(QStringLiteral("L")))) {
                // Compares the width the row asks for with the width it got, since three cells
                // that fit singly may still be too wide together.
                EXPECT_LE(w->row(QStringLiteral("L"))->sizeHint().width(), w->row(QStringLiteral("L"))->width()) << language;
            }
            EXPECT_TRUE(testsupport::savePicture(w, QStringLiteral("UIManageRoomWin_%1_%2").arg(v.name, language)));
        }
    }
}

// Only the question's look is tested here; what its answers do is checked with the empty field
// above.
TEST_F(RoomSettingsTest, PicturesOfTheQuestionBeforeTheRoomPasswordIsRemoved)
{
    // The box's own buttons read the language tables as the program has them read.
    UIText::setLookup([](const QString &key, const QStringList &) { return ViewSupport::text(key); });
    stage->show();
    as(QStringLiteral("isServer"), 1, 1);
    for (const char *language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        UIManageRoomWin *w = window();
        w->tiRoomPassword()->clear();
        w->setRoomPassword();
        ASSERT_TRUE(UIAlert::isShowing());
        // A leading "<" is how the made-up texts of the other tests begin, so the question must
        // come from the shipped tables.
        EXPECT_FALSE(alertText().startsWith(QLatin1Char('<'))) << alertText().toStdString();
        QApplication::processEvents();
        EXPECT_TRUE(testsupport::savePicture(UIAlert::win(), QStringLiteral("UIManageRoomWin_RemovePasswordQuestion_%1").arg(language)));
        // Closes the question without removing anything, so that the next language starts with a
        // new one.
        UIAlert::no();
    }
    // The lookup is shared by the whole program, so it is emptied again for the tests that follow.
    UIText::setLookup({});
}

// A `lock` of exactly 1 marks a dissolved room. Any other value counts as open and leads to the
// question instead of a request.
TEST_F(RoomSettingsTest, DissolveAsksFirstForAnOpenRoomAndReopensADissolvedOneAtOnce)
{
    LoopbackHttpServer web;
    ASSERT_TRUE(web.listen());
    web.respond("/web", 200, "<root><result>Fail</result></root>");
    model->setHttpUrl(QString::fromLatin1(web.url("/web")));
    int asked = 0;
    // Takes the place of the real question and only counts. Nobody confirms, so no request may
    // follow from it.
    UIManageRoomWin::confirmDissolve = [&asked] { ++asked; };
    model->setRoomPwd(-1);      // no room password to fetch: the dissolution's requests only
    as(QStringLiteral("isAdmin"), 0, 0);
    // Neither value equals 1, so each of them makes the window ask once, which gives the 2 below.
    for (double lock : {0.0, NaN}) {
        room->setLock(lock);
        window()->setDissolve();
    }
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(web.requests().isEmpty());
    // Now the room is dissolved: the count stays at 2 and the request leaves without a question.
    room->setLock(1);
    window()->setDissolve();
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !web.requests().isEmpty(); }));
    EXPECT_TRUE(web.requests().first().body.contains("dissolveRoom"));
    EXPECT_EQ(web.requests().first().method, QByteArray("POST"));
    // The hook is static and refers to the local `asked`, so it must be cleared before this test
    // ends.
    UIManageRoomWin::confirmDissolve = {};
}
