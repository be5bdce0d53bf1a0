/*
 * Checks the right-hand room panel from outside: a test changes fields of the model, the room or
 * the user, presses a button or calls a handler, then reads the widgets and the events that were
 * sent. SetUp starts recording eleven event types before it builds the panel, and `count`, `last`
 * and `clearSent` read or empty those recordings. No server answers a request here, so a test sets
 * the room mode or the microphone state itself before its next step. Throttled actions are timed
 * by the fixture's clock, which the tests advance by hand.
 */
#include "PanelFixture.h"
#include "app/AppWindow.h"
#include "support/ClickGestures.h"
#include "support/ShippedLanguage.h"

#include "event/ChangeLayoutEvent.h"
#include "event/ChangeModeEvent.h"
#include "event/HoldVideoEvent.h"
#include "event/HugVideoEvent.h"
#include "event/OnMicEvent.h"
#include "event/QueueMicEvent.h"
#include "event/SynchOperateEvent.h"
#include "assets/EmbedUtil.h"
#include "common/FullScreenUtil.h"
#include "common/ImageFillBox.h"
#include "common/PopUpManager.h"
#include "common/UIToolTip.h"
#include "video/UIVideo.h"
#include "view/message/UIMessage.h"
#include "view/picker/UIPollingWin.h"
#include "view/picker/UIUsersListWin.h"
#include "view/right/PanelBindings.h"
#include "view/right/PanelToolButton.h"
#include "vo/Message.h"
#include "view/setting/UISettingWin.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideoLayoutMenu.h"
#include "view/right/UIRight.h"
#include "view/room/UIHSoundMenu.h"
#include "skins/QVHSlider.h"
#include "view/share/UIShareFileWin.h"
#include "view/userlist/UIUserList.h"

#include <QHelpEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// Holds one panel per test together with the recorded events. The room offers all three modes and
// allows the automatic microphone, so a test has to set only what differs from that.
class RightPanelTest : public PanelTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it creates `room`, `self` and the texts that the lines
        // below and the panel's constructor use.
        PanelTest::SetUp();
        // The two heights differ on purpose: 400 is expected under the teaching video and 600
        // under the video wall, so a test can tell which of them the panel took.
        model->setRoomMessageHeight(400);
        model->setVideosMessageHeight(600);
        room->setDiscussFlag(1);
        room->setVideosFlag(1);
        room->setAutoMic(1);
        for (const char *type : {"changeModeEvent", "changeLayoutEvent", "changeVideosLayoutEvent", "hugUpVideoEvent",
                                 "hugDownVideoEvent", "holdUpVideoEvent", "holdDownVideoEvent", "queueMicEvent",
                                 "onMicUpEvent", "onMicDownEvent", "synchOperateEvent"})
            seen[QString::fromLatin1(type)] = capture(QString::fromLatin1(type));
        // Built last, when the model is filled and the recorders are listening, so the first
        // evaluation of its rules already sees a complete room and user.
        panel = std::make_unique<UIRight>();
        // The heights and positions expected in the tests below are worked out for this size: with
        // 336 for the video box, 736 leaves 400 for the chat.
        panel->resize(322, 736);
    }
    void TearDown() override
    {
        // The panel goes before the base takes the services down, because its rules follow the
        // model. The windows closed next are reached through static calls and do not belong to the
        // panel, so they would stay open into the next test.
        panel.reset();
        UIShareFileWin::close();
        UIUsersListWin::close();
        UIPollingWin::close();
        UISettingWin::close();
        PanelTest::TearDown();
    }

    // Works only for the types listed in SetUp: for another name the hash returns an empty
    // pointer, which is then dereferenced. A new event type must be added to that list first.
    int count(const char *type) const { return int(seen.value(QString::fromLatin1(type))->size()); }
    template <typename E>
    std::shared_ptr<E> last(const char *type) const
    {
        // The cast is not checked, so E must be the class that this event type is sent with. The
        // list must not be empty either, which is why tests assert the count before they read the
        // last event.
        return std::static_pointer_cast<E>(seen.value(QString::fromLatin1(type))->last());
    }
    void clearSent()
    {
        // Empties the lists in place. The recorders write into these same shared lists, so putting
        // new lists into the hash would cut the tests off from later events.
        for (auto &list : seen)
            list->clear();
    }
    // Reads isEnabled(), which is also false when a parent widget is disabled.
    bool enabled(const char *id) const { return panel->toolButton(QString::fromLatin1(id))->isEnabled(); }
    // A chat line from the participant Bob (u2) to everybody.
    static Message fromBob(const QString &content)
    {
        Message message;
        message.sendUserID = QStringLiteral("u2");
        message.sendUserName = QStringLiteral("Bob");
        message.sendUserType = QStringLiteral("isUser");
        message.acceptUserID = QStringLiteral("0");
        message.time = QStringLiteral("10:00:00");
        message.content = content;
        return message;
    }

    QHash<QString, std::shared_ptr<QList<platform::events::EventPtr>>> seen;
    std::unique_ptr<UIRight> panel;
};

// Each row gives a mode and the page every stack must show for it. Only the wall, mode 2, turns
// the upper stack, and only discussion, mode 1, turns the middle and microphone stacks. Mode 5
// stands for a value without a page of its own: it gets the first pages, no arrow, and the hand
// page 1 that every mode but 0 has.
TEST_F(RightPanelTest, ModeTablePagesArrowsAndButtons)
{
    const struct { double mode; int up, cStack, micStack, hand; bool tArrow, dArrow; } cases[] = {
        {0, 0, 0, 0, 0, true, false}, {1, 0, 1, 1, 1, false, true}, {2, 1, 0, 0, 1, false, false}, {5, 0, 0, 0, 1, false, false},
    };
    for (const auto &c : cases) {
        room->setRoomMode(c.mode);
        EXPECT_EQ(panel->upStack()->currentIndex(), c.up) << c.mode;
        EXPECT_EQ(panel->cStack()->currentIndex(), c.cStack) << c.mode;
        EXPECT_EQ(panel->micStack()->currentIndex(), c.micStack) << c.mode;
        EXPECT_EQ(panel->handStack()->currentIndex(), c.hand) << c.mode;
        EXPECT_EQ(!panel->modeArrow("tArrow")->isHidden(), c.tArrow) << c.mode;
        EXPECT_EQ(!panel->modeArrow("dArrow")->isHidden(), c.dArrow) << c.mode;
    }
    // The position inside the cell is fixed. The next test checks that this place lies within the
    // mode row in both languages.
    EXPECT_EQ(panel->modeArrow("tArrow")->pos(), QPoint(40, 34));
    // Modes the room does not offer leave the row; only the value 1 offers one.
    room->setDiscussFlag(2);
    // The flags are 2 and 0, so neither a test for non-zero nor one for zero alone would hide both
    // buttons.
    room->setVideosFlag(0);
    EXPECT_TRUE(panel->modeButton("dmButton")->isHidden());
    EXPECT_TRUE(panel->modeButton("vmBox")->isHidden());
    // The panel enters itself in the model, where other parts can find it.
    EXPECT_EQ(QvliveModelLocator::getInstance()->uiRight().data(), panel.get());
}

// The marker under the current mode lies whole in the mode row, under its button: the videos
// below, the presenter's or the stage's cells, start under the row and nothing of them is covered.
TEST_F(RightPanelTest, TheModeArrowLiesInTheModeRowAboveTheVideos)
{
    panel->show();
    for (const char *language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        for (const auto &[mode, arrowId, buttonId] : {std::tuple{0, "tArrow", "tBox"}, std::tuple{1, "dArrow", "dmButton"}}) {
            SCOPED_TRACE(std::string(language) + " " + arrowId);
            room->setRoomMode(mode);
            // Lets the pending layout work run; until then the cells may still have the geometry
            // of the previous mode or language.
            QCoreApplication::processEvents();
            QWidget *box = panel->videoBox();
            // Brings widgets with different parents into the coordinates of the video box, so that
            // their rectangles can be compared with each other.
            const auto onBox = [box](QWidget *widget) { return QRect(widget->mapTo(box, QPoint(0, 0)), widget->size()); };
            QLabel *arrow = panel->modeArrow(QString::fromLatin1(arrowId));
            ASSERT_TRUE(arrow->isVisibleTo(panel.get()));
            QWidget *cell = arrow->parentWidget();
            // A child is clipped to its parent, so an arrow reaching past its cell would be cut
            // off. geometry() is already in the parent's coordinates and needs no mapping.
            EXPECT_TRUE(cell->rect().contains(arrow->geometry())) << "cut by its cell";
            EXPECT_TRUE(onBox(cell).contains(onBox(panel->modeButton(QString::fromLatin1(buttonId)))));
            EXPECT_TRUE(onBox(cell->parentWidget()).contains(onBox(arrow))) << "outside the mode row";
            // QRect::bottom() is the last row inside the rectangle, so a strictly smaller value
            // means that the two share no row of pixels.
            EXPECT_LT(onBox(arrow).bottom(), onBox(panel->micStack()).top());
            EXPECT_FALSE(onBox(arrow).intersects(onBox(panel->uiVideoLayoutArea())));
        }
    }
}

// The message height is set by the mode, and the user list is always 80 lower: 400 gives 320, 600
// gives 520, 736 gives 656 and 250 gives 170. Folding the video box gives its 336 to the chat, so
// 400 becomes 736.
TEST_F(RightPanelTest, HeightsInEachModeAndWithTheVideoBoxFolded)
{
    room->setRoomMode(0);
    EXPECT_EQ(panel->videoBox()->height(), 336);
    EXPECT_EQ(panel->upStack()->height(), 336);
    EXPECT_EQ(panel->muBox()->height(), 400);
    EXPECT_EQ(panel->uiMessage()->messageHeight(), 400);
    EXPECT_EQ(panel->uiUserList()->userListHeight(), 320);
    // The list takes the right half of the panel: it starts at 161 of 322 and is 161 wide.
    EXPECT_EQ(panel->uiUserList()->geometry(), QRect(161, 30, 161, 320));

    room->setRoomMode(2);
    EXPECT_EQ(panel->upStack()->height(), 134);
    EXPECT_EQ(panel->muBox()->height(), 600);
    EXPECT_EQ(panel->uiMessage()->messageHeight(), 600);
    EXPECT_EQ(panel->uiUserList()->userListHeight(), 520);

    room->setRoomMode(0);
    // Folded, the box leaves the panel's whole height of 736 to the chat. A swipe of 1 opens it
    // again and one of -1 folds it.
    panel->hideVideoBox();
    EXPECT_EQ(panel->upStack()->height(), 0);
    EXPECT_EQ(panel->muBox()->height(), 736);
    EXPECT_EQ(panel->uiMessage()->messageHeight(), 736);
    EXPECT_EQ(panel->uiUserList()->userListHeight(), 656);
    panel->onSwipe(1);
    EXPECT_EQ(panel->videoBox()->height(), 336);
    EXPECT_EQ(panel->muBox()->height(), 400);
    // Called twice, the toggle must end where it began, with the box open at 336.
    panel->shVideoBox();
    panel->shVideoBox();
    EXPECT_EQ(panel->videoBox()->height(), 336);
    room->setRoomMode(2);
    panel->onSwipe(-1);                       // nothing on the video wall
    EXPECT_EQ(panel->videoBox()->height(), 336);
    // The chat's swipe folds and restores the same box.
    room->setRoomMode(0);
    panel->uiMessage()->onSwipe(-1);
    EXPECT_EQ(panel->videoBox()->height(), 0);
    EXPECT_EQ(panel->uiMessage()->messageHeight(), 736);
    // A swipe of 0 has no direction and must leave the folded box as it is.
    panel->uiMessage()->onSwipe(0);
    EXPECT_EQ(panel->videoBox()->height(), 0);
    panel->uiMessage()->onSwipe(1);
    EXPECT_EQ(panel->videoBox()->height(), 336);
    // The height is changed while the room is in mode 0 and read after the switch to discussion:
    // both modes use the room message height, not the wall's 600.
    model->setRoomMessageHeight(250);
    room->setRoomMode(1);
    EXPECT_EQ(panel->muBox()->height(), 250);
    EXPECT_EQ(panel->uiUserList()->userListHeight(), 170);
}

// Each row sets a role and the room's limits and lists which tool buttons are enabled. Where a
// limit is "1", a plain participant loses the buttons it guards, while any other text, such as
// "true" or "yes", limits nothing. An assistant with `roomAdmin` 1 is free of both limits; with
// `roomAdmin` 2 only the queue limit is lifted, so raising a hand works and sharing files does
// not.
TEST_F(RightPanelTest, RoleAndModeEnabledMatrix)
{
    const struct {
        const char *type;
        double roomAdmin, autoMic, polling;
        const char *limitQueue, *limitShare;
        bool hand1, hand2, share, hand, invite, polling_, home, layout;
    } cases[] = {
        {"isUser", 0, 1, 0, "", "", true, true, true, true, false, false, false, false},
        {"isUser", 0, 1, 0, "1", "1", false, false, false, false, false, false, false, false},
        {"isUser", 1, 1, 0, "", "1", true, true, true, true, true, false, true, true},
        {"isUser", 2, 1, 0, "", "1", true, true, false, true, false, false, false, false},
        {"isUser", 0, 0, 0, "", "", true, false, true, false, false, false, false, false},
        {"isUser", 0, 1, 1, "", "", true, false, true, true, false, false, false, false},
        {"isServer", 1, 1, 0, "1", "", false, true, true, true, true, true, true, true},
        {"isServer", 1, 1, 1, "1", "", false, false, true, true, true, true, true, true},
        {"isAdmin", 1, 1, 0, "", "", false, false, true, true, true, false, true, true},
        {"isAdmin", 1, 1, 0, "1", "", false, false, true, false, true, false, true, true},
        // The presenter and an administrator manage by their role, whatever `roomAdmin` says.
        {"isServer", 0, 1, 0, "", "1", false, true, true, true, true, true, true, true},
        {"isAdmin", 0, 1, 0, "", "1", false, false, true, true, true, false, true, true},
        {"isUser", 0, 1, 0, "true", "yes", true, true, true, true, false, false, false, false},
    };
    for (const auto &c : cases) {
        // Set before the user record is replaced further down, because that replacement is what
        // makes the rules read the configuration again.
        config = {{"limitQueueMic", QString::fromLatin1(c.limitQueue)}, {"limitShareFile", QString::fromLatin1(c.limitShare)}};
        // Brings back teaching mode, since the end of the previous pass left the room in mode 1,
        // where boxHand1 is disabled for everybody.
        room->setRoomMode(0);
        room->setAutoMic(c.autoMic);
        room->setPollingFlag(c.polling);
        // A new user record re-evaluates every rule that reads the user.
        auto user = makeUser("u1", "Ann", QString::fromLatin1(c.type));
        user->setRoomAdmin(c.roomAdmin);
        model->setCurrentUser(user);
        // Names the failing row in the output, because one pass makes many checks whose texts are
        // otherwise alike.
        const std::string label = std::string(c.type) + " admin " + std::to_string(c.roomAdmin) + " queue " + c.limitQueue;
        EXPECT_EQ(enabled("boxHand1"), c.hand1) << label;
        // The stage hand needs `autoMic` 1 and no polling, so it goes out in the rows with
        // `autoMic` 0 or polling 1 although boxHand1 stays enabled there. The presenter has it
        // even with the queue limit at "1"; an administrator never does.
        EXPECT_EQ(enabled("boxHand2"), c.hand2) << label;
        EXPECT_EQ(enabled("boxShareFile"), c.share) << label;
        EXPECT_EQ(enabled("boxHand"), c.hand) << label;
        EXPECT_EQ(enabled("boxInvite"), c.invite) << label;
        // Polling is the presenter's alone: an administrator's row expects false here although
        // invite, home and layout are true.
        EXPECT_EQ(enabled("boxPolling"), c.polling_) << label;
        EXPECT_EQ(enabled("boxHome"), c.home) << label;
        EXPECT_EQ(enabled("boxLayout"), c.layout) << label;
        // The cursor has to agree with the enabled state, so a disabled button does not invite a
        // click.
        EXPECT_EQ(panel->toolButton("boxHand1")->cursor().shape(), c.hand1 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Teaching mode alone lets a participant raise a hand with boxHand1.
        room->setRoomMode(1);
        EXPECT_FALSE(enabled("boxHand1")) << label;
    }
    // These six have no condition on role, mode or limits. They are checked after the last row, a
    // participant in discussion mode.
    for (const char *always : {"boxSound", "boxRoomSettings", "boxSettings", "boxVSound", "boxVRoomSettings", "boxVSettings"})
        EXPECT_TRUE(enabled(always)) << always;
}

TEST_F(RightPanelTest, TheModeCellsShowAHandWhereTheMouseReachesThem)
{
    // Changes the record the model already holds; the rules follow the field, so no new user has
    // to be set.
    self->setRoomAdmin(1);                                  // a manager, for whom they all act
    for (const char *id : {"dmButton", "vmBox", "qhButton", "daButton"}) {
        QWidget *cell = panel->modeButton(QString::fromLatin1(id));
        ASSERT_TRUE(cell) << id;
        // The cursor a user sees is that of the innermost widget under the mouse, such as a label
        // or an icon, so the test looks there and falls back to the cell only when no child covers
        // its centre.
        QWidget *under = cell->childAt(cell->rect().center());
        EXPECT_EQ((under ? under : cell)->cursor().shape(), Qt::PointingHandCursor) << id;
    }
}

// Tells two cases apart. A rule that has never had a record leaves the widget as it was built,
// while a rule that has had one writes empty values when the record goes.
TEST_F(RightPanelTest, AMissingRecordLeavesTargetsBeforeTheFirstValueAndNullsThemAfter)
{
    model->setCurrentRoom(nullptr);
    model->setCurrentUser(nullptr);
    // A second panel is needed, because the fixture's own was built with a room and a user and its
    // rules already have their first values.
    UIRight fresh;
    // Built values stay while nothing is known.
    EXPECT_EQ(fresh.upStack()->currentIndex(), 0);
    // Enabled although nobody is signed in: no rule has written to the button yet. At the end of
    // the test the same button is disabled with the same missing user.
    EXPECT_TRUE(fresh.toolButton("boxInvite")->isEnabled());
    EXPECT_FALSE(fresh.modeButton("dmButton")->isHidden());
    EXPECT_EQ(fresh.toolButton("boxHand1")->label()->text(), QString());
    EXPECT_EQ(fresh.videoBox()->height(), 336);            // constants need no record

    auto wallRoom = std::make_shared<Room>();
    wallRoom->setRoomMode(2);
    wallRoom->setDiscussFlag(1);
    model->setCurrentRoom(wallRoom);
    auto admin = makeUser("u1", "Ann");
    admin->setRoomAdmin(1);
    model->setCurrentUser(admin);
    EXPECT_EQ(fresh.upStack()->currentIndex(), 1);
    EXPECT_TRUE(fresh.toolButton("boxInvite")->isEnabled());
    EXPECT_EQ(fresh.toolButton("boxHand1")->label()->text(), text("UIRoom_Hands"));

    // Gone again after a first value: null, false, 0, no text.
    model->setCurrentRoom(nullptr);
    // Both records must go, since some rules read the room and others the user. The chat height,
    // for example, falls to 0 rather than keeping its last value.
    model->setCurrentUser(nullptr);
    EXPECT_EQ(fresh.upStack()->currentIndex(), 0);
    EXPECT_TRUE(fresh.modeButton("dmButton")->isHidden());
    EXPECT_FALSE(fresh.toolButton("boxInvite")->isEnabled());
    EXPECT_EQ(fresh.toolButton("boxHand1")->label()->text(), QString());
    EXPECT_EQ(fresh.muBox()->height(), 0);
}

// Counts how often each bound property has been evaluated before and after a language change. A
// rerun of anything but a text would be needless work and could undo a state set since, so names
// ending otherwise fail the test.
TEST_F(RightPanelTest, ALanguageChangeRerunsOnlyTheTexts)
{
    const QStringList names = panel->bindings()->destinations();
    QHash<QString, int> before;
    for (const QString &name : names)
        before[name] = panel->bindings()->runs(name);
    // The new language holds only two keys. It is added before the switch, as changeLan() selects
    // it by its name xx.
    Lang::getInstance()->addLang(QByteArray("<lang value=\"xx\"><node key=\"UIRoom_Hands\" value=\"Hand\"/>"
                                            "<node key=\"Public_ModeTitle0\" value=\"Teach\"/></lang>"));
    Lang::getInstance()->changeLan(QStringLiteral("xx"));
    QStringList rerun;
    for (const QString &name : names)
        if (panel->bindings()->runs(name) != before[name])
            rerun << name;
    for (const QString &name : rerun)
        EXPECT_TRUE(name.endsWith(".text") || name.endsWith(".label") || name.endsWith(".toolTip")) << name.toStdString();
    // The total, 26, catches the opposite mistake of the loop above: a text that does not follow
    // the language is missing from the list. A new bound text on the panel needs this sum raised.
    EXPECT_EQ(rerun.size(), 5 + 14 + 1 + 6);            // mode row, button labels, imgHide, tips
    EXPECT_EQ(panel->toolButton("boxHand1")->label()->text(), QStringLiteral("Hand"));
    EXPECT_EQ(panel->modeLabel("tBox")->text(), QStringLiteral("Teach"));

    // The microphone state picks the hand texts of all three hand buttons.
    Lang::getInstance()->changeLan(QStringLiteral("en_US"));
    // The three buttons belong to different modes, yet all follow the user's microphone state,
    // including those on pages that are not shown now.
    self->setOnMic(1);
    for (const char *id : {"boxHand1", "boxHand2", "boxHand"})
        EXPECT_EQ(panel->toolButton(id)->label()->text(), text("UIRoom_Mute")) << id;
    EXPECT_EQ(panel->toolButton("boxHand1")->toolTip(), text("UIRoom_MuteTip"));
    EXPECT_EQ(panel->toolButton("boxHand")->label()->toolTip(), text("UIRoom_MuteTip"));
    // boxHand carries its tip on the label and none on the button itself, unlike boxHand1, so the
    // two are checked separately.
    EXPECT_EQ(panel->toolButton("boxHand")->toolTip(), QString());
    model->setCurrentPlatform("2");
    // On platform 2 the sound button of the teaching bar loses its tip while the one on the wall's
    // bar keeps it.
    EXPECT_EQ(panel->toolButton("boxSound")->toolTip(), QString());
    EXPECT_EQ(panel->toolButton("boxVSound")->toolTip(), text("UIRoom_AdjustSoundTip"));
    model->setSoundVolume(0);
    EXPECT_EQ(panel->toolButton("boxVSound")->icon()->property("imageName").toString(), QStringLiteral("ICO_VOLUME_0"));
    // Only a volume of exactly 0 shows the first picture; even 0.01 must already show the next
    // one, so that a faint sound does not look muted.
    model->setSoundVolume(0.01);
    EXPECT_EQ(panel->toolButton("boxSound")->icon()->property("imageName").toString(), QStringLiteral("ICO_VOLUME_1"));
}

// Checks the handlers rather than the enabled state: each row says whether a click has an effect
// for that role. The last row shows that settings open even for a listener, while polling refuses
// an administrator who has `roomAdmin` 1.
TEST_F(RightPanelTest, ToolButtonClickTests)
{
    struct Case {
        const char *button;
        const char *type;
        double roomAdmin;
        const char *limitShare;
        bool acts;
    };
    const Case cases[] = {
        {"boxShareFile", "isUser", 0, "1", false}, {"boxShareFile", "isUser", 2, "1", false},
        {"boxShareFile", "isUser", 0, "", true},   {"boxInvite", "isUser", 1, "", true},
        {"boxInvite", "isUser", 2, "", false},     {"boxPolling", "isServer", 0, "", true},
        {"boxPolling", "isAdmin", 1, "", false},   {"boxHome", "isUser", 1, "", true},
        {"boxHome", "isUser", 0, "", false},       {"boxSettings", "isListener", 0, "", true},
    };
    for (const Case &c : cases) {
        // Windows opened by an earlier row would count as an effect of this one, so all are closed
        // and the recorded events dropped.
        UIShareFileWin::close();
        UIUsersListWin::close();
        UIPollingWin::close();
        UISettingWin::close();
        clearSent();
        config = {{"limitShareFile", QString::fromLatin1(c.limitShare)}};
        // The room starts on the wall, so that going home is a real change of mode and sends a
        // request.
        room->setRoomMode(2);
        auto user = makeUser("u1", "Ann", QString::fromLatin1(c.type));
        user->setRoomAdmin(c.roomAdmin);
        model->setCurrentUser(user);
        // The click handler tests again, also when the button is enabled for another reason.
        PanelToolButton *button = panel->toolButton(QString::fromLatin1(c.button));
        // Has to come after the new user record, whose rules would switch the button off again.
        // The signal is then emitted directly, which leaves the handler as the only guard.
        button->setEnabled(true);
        emit button->clicked();
        const QString id = QString::fromLatin1(c.button);
        bool acted = false;
        if (id == "boxShareFile")
            acted = UIShareFileWin::win() && !UIShareFileWin::win()->isHidden();
        else if (id == "boxInvite")
            acted = UIUsersListWin::isShown();
        else if (id == "boxPolling")
            acted = UIPollingWin::isShown();
        else if (id == "boxHome")
            acted = count("changeModeEvent") == 1;
        else if (id == "boxSettings")
            acted = UISettingWin::isShown();
        EXPECT_EQ(acted, c.acts) << c.button << " " << c.type << " " << c.roomAdmin;
    }
}

// The sound boxes open the volume menu wherever the program has no other volume control: on
// the desktop and the phones, not inside a browser page. The slider sets the players' volume.
TEST_F(RightPanelTest, TheSoundBoxesOpenTheVolumeMenuOnTheDesktop)
{
    for (const char *id : {"boxSound", "boxVSound"}) {
        for (const char *platform : {"1", "2", "0"}) {
            // Hides the menu of the previous pass. Without this, platform 0 would still find the
            // menu that platform 2 opened and the check would fail.
            if (QWidget *menu = model->uiHSoundMenu())
                menu->hide();
            model->setCurrentPlatform(QString::fromLatin1(platform));
            emit panel->toolButton(QString::fromLatin1(id))->clicked();
            auto *menu = qobject_cast<UIHSoundMenu *>(model->uiHSoundMenu().data());
            // Compares the first character only, which is enough for these one-digit names: the
            // menu is expected on 1 and 2 but not on 0.
            EXPECT_EQ(menu && !menu->isHidden(), *platform != '0') << id << " on platform " << platform;
        }
    }
    model->setCurrentPlatform(QStringLiteral("1"));
    emit panel->toolButton(QStringLiteral("boxSound"))->clicked();
    auto *menu = qobject_cast<UIHSoundMenu *>(model->uiHSoundMenu().data());
    ASSERT_NE(menu, nullptr);
    // Moving the slider and letting go of its thumb are two steps here; the model's volume is read
    // after the release.
    menu->sHSlider()->setValue(0.3);
    menu->thumbRelease();
    EXPECT_DOUBLE_EQ(model->soundVolume(), 0.3);
    menu->close();
}

// Presses the stage hand and the wall's layout button with the buttons forced on, so the role and
// room tests inside the handlers decide. Joining the stage takes a participant or the presenter,
// `autoMic` of exactly 1 and no polling.
TEST_F(RightPanelTest, StageHandAndWallLayoutClickTests)
{
    model->userList()->append(entry("u1", "Ann"));
    room->setRoomMode(1);
    room->setRoomLayout("6");
    const struct { const char *type; double autoMic, polling; bool sends; } hand2[] = {
        {"isUser", 1, 0, true}, {"isServer", 1, 0, true}, {"isAdmin", 1, 0, false},
        {"isUser", 0, 0, false}, {"isUser", 2, 0, false}, {"isUser", 1, 1, false},
    };
    for (const auto &c : hand2) {
        clearSent();
        // Passes the whole throttle time, so a refusal in this row comes from its conditions and
        // not from a join sent in the row before.
        clock.advance(UIRight::kThrottleMs);
        self->setUserType(QString::fromLatin1(c.type));
        room->setAutoMic(c.autoMic);
        room->setPollingFlag(c.polling);
        PanelToolButton *button = panel->toolButton("boxHand2");
        // Comes after the type and both flags are set, because each of those changes can make the
        // rule disable the button again.
        button->setEnabled(true);                            // the click tests again
        emit button->clicked();
        EXPECT_EQ(count("hugUpVideoEvent"), c.sends ? 1 : 0) << c.type << " " << c.autoMic << " " << c.polling;
    }

    room->setRoomMode(2);
    // The manager comes last. The menu stays open once it is shown, so after a pass with 1 the
    // refusals for 0 and 2 could no longer be seen.
    for (double roomAdmin : {0.0, 2.0, 1.0}) {
        self->setRoomAdmin(roomAdmin);
        PanelToolButton *layout = panel->toolButton("boxLayout");
        layout->setEnabled(true);
        emit layout->clicked();
        UIVideoLayoutMenu *menu = UIVideoLayoutMenu::held(VideoLayoutFamily::Wall);
        EXPECT_EQ(menu && !menu->isHidden(), roomAdmin == 1) << roomAdmin;
    }
    EXPECT_EQ(UIVideoLayoutMenu::held(VideoLayoutFamily::Wall)->width(), 88);
    // The menu is held outside the panel and would survive this test, so it is deleted here.
    delete UIVideoLayoutMenu::held(VideoLayoutFamily::Wall);
}

// The mode row's layout menus are the managers' alone: a participant is offered no menu whose
// entries do nothing, and sees no hand over the buttons.
TEST_F(RightPanelTest, OnlyManagersOpenTheLayoutMenusOfTheModeRow)
{
    self->setUserType(QStringLiteral("isUser"));
    for (const double roomAdmin : {0.0, 1.0}) {
        self->setRoomAdmin(roomAdmin);
        const bool manages = roomAdmin == 1;
        for (const auto &[id, family] : {std::pair{"dmButton", VideoLayoutFamily::Stage}, std::pair{"vmBox", VideoLayoutFamily::Wall}}) {
            SCOPED_TRACE(std::string(id) + (manages ? " manager" : " participant"));
            EXPECT_EQ(panel->modeButton(id)->cursor().shape(), manages ? Qt::PointingHandCursor : Qt::ArrowCursor);
            // Goes through the panel's own press handler, so the role test is reached even though
            // a participant sees the plain arrow cursor.
            panel->pressModeButton(QString::fromLatin1(id));
            UIVideoLayoutMenu *menu = UIVideoLayoutMenu::held(family);
            EXPECT_EQ(menu && !menu->isHidden(), manages);
            // Each pass must start without a menu, or the manager's would be found in a later one.
            // For a participant the pointer may be null, which delete accepts.
            delete menu;
        }
    }
}

TEST_F(RightPanelTest, HandButtonsAndTheirThrottles)
{
    // boxHand1: a participant raises the hand, then takes it down.
    room->setRoomMode(0);
    // The same button does both jobs: with the microphone state at 0 it queues the user, and after
    // `onMic` becomes 1 the next click takes the hand down.
    emit panel->toolButton("boxHand1")->clicked();
    EXPECT_EQ(count("queueMicEvent"), 1);
    self->setOnMic(1);
    emit panel->toolButton("boxHand1")->clicked();
    EXPECT_EQ(count("onMicDownEvent"), 1);
    EXPECT_EQ(last<OnMicEvent>("onMicDownEvent")->userID, QStringLiteral("u1"));
    self->setUserType("isServer");
    // The rule disables boxHand1 for the presenter, so it is forced on to reach the handler.
    panel->toolButton("boxHand1")->setEnabled(true);
    emit panel->toolButton("boxHand1")->clicked();
    EXPECT_EQ(count("onMicDownEvent"), 1);                     // only participants

    // The stage: joining at most once per 3 s on the steady clock, leaving every time.
    model->userList()->append(entry("u1", "Ann"));
    self->setUserType("isUser");
    self->setOnMic(0);
    room->setRoomMode(1);
    clearSent();
    panel->queueMicHandle();
    clock.advance(1000);
    panel->queueMicHandle();
    EXPECT_EQ(count("hugUpVideoEvent"), 1);
    // The join went out at 0 ms and the press at 1000 was refused. At 3000 the next one goes, so a
    // refused press does not start the interval again.
    clock.advance(2000);
    panel->queueMicHandle();
    EXPECT_EQ(count("hugUpVideoEvent"), 2);
    // State 2 means the user is on the stage, so the same handler now leaves. Both presses count
    // although no time passes between them.
    self->setOnMic(2);
    panel->queueMicHandle();
    panel->queueMicHandle();
    EXPECT_EQ(count("hugDownVideoEvent"), 2);

    // Recording refuses both ways for everybody but the presenter.
    model->setRecordFlag(true);
    panel->queueMicHandle();
    EXPECT_EQ(count("hugDownVideoEvent"), 2);
    ASSERT_TRUE(UIAlert::win());
    // Removes the alert, so that it does not stay open for the steps and tests that follow.
    UIAlert::destroyForTesting();
    self->setUserType("isServer");
    panel->queueMicHandle();
    // The presenter leaves while the recording still runs, which makes the third event; the
    // participant's refused press added none.
    EXPECT_EQ(count("hugDownVideoEvent"), 3);
    model->setRecordFlag(false);
    self->setUserType("isUser");

    // The wall: every press to join goes before the server answers; a quick second leave is
    // dropped.
    room->setRoomMode(2);
    clearSent();
    // The wall reverses the stage's rule: here joining is free and leaving is throttled. The two
    // joins do not delay the first leave, which goes out at the same clock time.
    self->setOnMic(0);
    panel->queueMicVideosHandle();
    panel->queueMicVideosHandle();
    EXPECT_EQ(count("holdUpVideoEvent"), 2);
    self->setOnMic(2);
    panel->queueMicVideosHandle();
    clock.advance(2999);
    // 2999 ms after the first leave is still too early. One millisecond more makes 3000, counted
    // from the leave that was sent and not from this refused press.
    panel->queueMicVideosHandle();
    EXPECT_EQ(count("holdDownVideoEvent"), 1);
    clock.advance(1);
    panel->queueMicVideosHandle();
    EXPECT_EQ(count("holdDownVideoEvent"), 2);
    EXPECT_EQ(last<HoldVideoEvent>("holdDownVideoEvent")->userName, QStringLiteral("Ann"));
}

TEST_F(RightPanelTest, ModeAndLayoutRequests)
{
    self->setRoomAdmin(1);
    room->setRoomMode(0);
    // Asking for teaching mode while the room is already in it sends nothing, whereas backHome()
    // sends its request even then.
    panel->roomTrainMode();
    EXPECT_EQ(count("changeModeEvent"), 0);
    panel->backHome();
    EXPECT_EQ(count("changeModeEvent"), 1);

    clearSent();
    // Two events go out: one asks for discussion with the layout 4, the other asks for that layout
    // itself.
    panel->setLayout("4");                                 // outside discussion: the mode first
    ASSERT_EQ(count("changeModeEvent"), 1);
    EXPECT_EQ(last<ChangeModeEvent>("changeModeEvent")->roomMode, 1);
    EXPECT_EQ(last<ChangeModeEvent>("changeModeEvent")->layout, QStringLiteral("4"));
    EXPECT_EQ(last<ChangeModeEvent>("changeModeEvent")->operatorID, QStringLiteral("u1"));
    ASSERT_EQ(count("changeLayoutEvent"), 1);
    EXPECT_EQ(last<ChangeLayoutEvent>("changeLayoutEvent")->layout, QStringLiteral("4"));
    // The room must keep mode 0 here. This differs from the teaching-mode button further down,
    // which changes the local room at once.
    EXPECT_EQ(room->roomMode(), 0);                         // the server decides

    room->setRoomMode(1);
    room->setRoomLayout("6");
    clearSent();
    // The layout the room already has is not requested again; 9 differs from 6 and sends one
    // event.
    panel->setLayout("6");
    EXPECT_EQ(count("changeLayoutEvent"), 0);
    panel->setLayout("9");
    EXPECT_EQ(count("changeLayoutEvent"), 1);

    // Teaching mode from discussion: local at once, one request.
    clearSent();
    // Relies on the room being in discussion, as set above. The local change and the single
    // request are checked together, because a second event could come from the mode change itself.
    panel->pressModeButton("tBox");
    EXPECT_EQ(room->roomMode(), 0);
    ASSERT_EQ(count("changeModeEvent"), 1);
    EXPECT_EQ(last<ChangeModeEvent>("changeModeEvent")->roomMode, 0);
    EXPECT_EQ(last<ChangeModeEvent>("changeModeEvent")->operatorID, QString());
    // Without the management right the press neither asks nor changes anything, so the room stays
    // in mode 1.
    self->setRoomAdmin(0);
    room->setRoomMode(1);
    panel->pressModeButton("tBox");
    EXPECT_EQ(room->roomMode(), 1);

    room->setVideosLayout("6");
    clearSent();
    panel->setVideosLayout("6");
    // Of the two calls only this one differs from the room's 6, so the single event must carry 9.
    panel->setVideosLayout("9");
    ASSERT_EQ(count("changeVideosLayoutEvent"), 1);
    EXPECT_EQ(last<ChangeLayoutEvent>("changeVideosLayoutEvent")->layout, QStringLiteral("9"));
}

TEST_F(RightPanelTest, AutomaticMicrophoneBandwidthAndGain)
{
    room->setRoomMode(0);
    // Bob comes first in the list with his hand up too. The event must still name u1, which shows
    // that the panel looks for the signed-in user's own entry and not for the first waiting one.
    model->userList()->append(entry("u2", "Bob", "isUser", {{"onMic", 1}}));
    model->userList()->append(entry("u1", "Ann", "isUser", {{"onMic", 1}}));
    panel->goOnMic();
    ASSERT_EQ(count("onMicUpEvent"), 1);
    EXPECT_EQ(last<OnMicEvent>("onMicUpEvent")->user.get("id").toString(), QStringLiteral("u1"));
    // From here each call fails one condition while the others hold: the room is not in teaching
    // mode, then `autoMic` is 0, then Bob already has the microphone. The count must therefore
    // stay at 1.
    room->setRoomMode(1);
    panel->goOnMic();
    room->setRoomMode(0);
    room->setAutoMic(0);
    panel->goOnMic();
    room->setAutoMic(1);
    model->setCurrentMicUser(makeUser("u2", "Bob"));
    panel->goOnMic();
    EXPECT_EQ(count("onMicUpEvent"), 1);

    model->setCbSynchOperate(false);
    // The mode changes on this client either way. The event for the other clients goes out only
    // while `cbSynchOperate` is set.
    panel->setBandwidthMode(true);
    EXPECT_TRUE(model->cbBandwidthMode());
    EXPECT_EQ(count("synchOperateEvent"), 0);
    model->setCbSynchOperate(true);
    panel->setBandwidthMode(false);
    ASSERT_EQ(count("synchOperateEvent"), 1);
    EXPECT_EQ(last<SynchOperateEvent>("synchOperateEvent")->operateCode, QStringLiteral("setBandwidthMode"));

    model->setAudioGain(50);
    panel->setGainMute();
    EXPECT_EQ(model->audioGain(), 0);
    // Muting remembers the gain, so the second call brings back 50 and not some default.
    panel->setGainMute();
    EXPECT_EQ(model->audioGain(), 50);
}

// Two views share a large and a small place. Swapping moves the views themselves, so the frame of
// the small place has to follow whichever user is in it, and a call that changes nothing must send
// nothing.
TEST_F(RightPanelTest, SwitchVideoIsIdempotentAndTheSmallPictureFollowsItsUser)
{
    auto presenter = makeUser("t1", "Teacher", "isServer");
    model->setCurrentServerUser(presenter);
    // The views hold the very record given to the model, so later changes to its fields reach
    // them.
    EXPECT_EQ(panel->serverVideoView()->user(), presenter);
    EXPECT_TRUE(panel->minVideoFrame()->isHidden());        // nobody speaks
    EXPECT_TRUE(panel->imgHide()->isHidden());
    auto speaker = makeUser("u2", "Bob");
    model->setCurrentMicUser(speaker);
    EXPECT_EQ(panel->micVideoView()->user(), speaker);
    EXPECT_FALSE(panel->minVideoFrame()->isHidden());
    // Hiding the small picture is the user's choice, unlike the case above where nobody speaks.
    // Only then does the picture appear that brings it back.
    model->setMinVideoFlag(false);
    EXPECT_TRUE(panel->minVideoFrame()->isHidden());
    EXPECT_FALSE(panel->imgHide()->isHidden());
    panel->pressModeButton("imgHide");
    EXPECT_TRUE(model->minVideoFlag());
    EXPECT_TRUE(panel->imgHide()->isHidden());

    model->setCbSynchOperate(true);
    // The views are not swapped yet, so asking for false is no change and must not reach the other
    // clients.
    panel->switchVideo(false);
    EXPECT_EQ(count("synchOperateEvent"), 0);
    panel->pressModeButton("qhButton");
    EXPECT_TRUE(model->switchVideoFlag());
    // The speaker's view has moved into the large place at 320 by 240 and loses its hide button,
    // which belongs to the small place; the presenter's view takes over both the 120 by 90 size
    // and the button.
    EXPECT_EQ(panel->micVideoView()->parentWidget(), panel->maxVideo());
    EXPECT_EQ(panel->micVideoView()->size(), QSize(320, 240));
    EXPECT_FALSE(panel->micVideoView()->isHideButton());
    EXPECT_EQ(panel->serverVideoView()->parentWidget(), panel->minVideo());
    EXPECT_EQ(panel->serverVideoView()->size(), QSize(120, 90));
    EXPECT_TRUE(panel->serverVideoView()->isHideButton());
    ASSERT_EQ(count("synchOperateEvent"), 1);
    EXPECT_EQ(last<SynchOperateEvent>("synchOperateEvent")->operateObj.get("switchVideoFlag").toNumber(), 1);
    panel->switchVideo(true);
    EXPECT_EQ(count("synchOperateEvent"), 1);
    // The presenter's view is the small one now: the frame follows the presenter.
    model->setCurrentServerUser(nullptr);
    // The speaker is still there, but the small place now belongs to the presenter. With no
    // presenter the frame hides, so its rule must look at the swap flag and not always at the
    // speaker.
    EXPECT_TRUE(panel->minVideoFrame()->isHidden());
    panel->pressModeButton("qhButton");
    EXPECT_EQ(panel->serverVideoView()->parentWidget(), panel->maxVideo());
    EXPECT_EQ(last<SynchOperateEvent>("synchOperateEvent")->operateObj.get("switchVideoFlag").toNumber(), 0);

    // The presenter plays the own video.
    self->setUserType("isServer");
    EXPECT_EQ(panel->serverVideoView()->user(), self);
}

TEST_F(RightPanelTest, HoverSwapsTheBackgroundAndTheKeyboardLiftsTheColumn)
{
    PanelToolButton *sound = panel->toolButton("boxSound");
    sound->pointerOver();
    // Compares addresses, not pixels: the button must point at the shared picture itself.
    EXPECT_EQ(sound->fill()->image(), &EmbedUtil::ctrl_bg_hover);
    sound->pointerOut();
    EXPECT_EQ(sound->fill()->image(), &EmbedUtil::ctrl_bg);
    // The limit takes effect with the new user record on the next line, which makes the share
    // button's rule run again.
    config = {{"limitShareFile", "1"}};
    model->setCurrentUser(makeUser("u1", "Ann"));
    PanelToolButton *share = panel->toolButton("boxShareFile");
    ASSERT_FALSE(share->isEnabled());
    share->pointerOver();
    EXPECT_EQ(share->fill()->image(), &EmbedUtil::ctrl_bg);
    // No disabled button lights up, on either bar; one switched off under the pointer goes dark.
    PanelToolButton *layout = panel->toolButton("boxLayout");
    ASSERT_FALSE(layout->isEnabled());
    layout->pointerOver();
    EXPECT_EQ(layout->fill()->image(), &EmbedUtil::videos_ctrl_bg);
    PanelToolButton *settings = panel->toolButton("boxSettings");
    settings->pointerOver();
    EXPECT_EQ(settings->fill()->image(), &EmbedUtil::ctrl_bg_hover);
    // The pointer has not left the button, so no pointerOut() comes to help: the change to
    // disabled must restore the plain background by itself.
    settings->setEnabled(false);
    EXPECT_EQ(settings->fill()->image(), &EmbedUtil::ctrl_bg);
    settings->setEnabled(true);

    panel->show();
    // The lift is measured from this position rather than from 0, so the width of the border does
    // not matter to the test.
    const int resting = panel->rightContainer()->y();       // inside the panel's border
    panel->onBefore(800, 300);
    EXPECT_EQ(panel->rightContainer()->y(), resting - 265);
    EXPECT_TRUE(panel->skFlag());
    panel->onAfter();
    // Gives 200 where the first call gave 300. The lift must again be 265, not one worked out from
    // the new size.
    panel->onBefore(800, 200);                               // the first size stays
    EXPECT_EQ(panel->rightContainer()->y(), resting - 265);
    panel->onAfter();
    EXPECT_EQ(panel->rightContainer()->y(), resting);
    EXPECT_FALSE(panel->skFlag());
}

TEST_F(RightPanelTest, TheWallsFullScreenIsLeftOnlyWhenItHoldsIt)
{
    QWidget app;
    app.resize(800, 600);
    // Gives the full-screen code a plain 800 by 600 widget to act as the application's window.
    PopUpManager::setApplication(&app);
    panel->fullVideosScreen();
    EXPECT_TRUE(FullScreenUtil::isFullScreen());
    EXPECT_EQ(FullScreenUtil::kind, QStringLiteral("videos"));
    // The argument tells whether the screen is still full, so true must change nothing and false
    // must end the wall's full screen.
    panel->exitFullScreenHandler(true);                      // still full screen: nothing
    EXPECT_TRUE(FullScreenUtil::isFullScreen());
    panel->exitFullScreenHandler(false);
    EXPECT_FALSE(FullScreenUtil::isFullScreen());

    // Imitates another part holding the full screen. The panel compares `kind` with its own
    // "videos" before it leaves.
    FullScreenUtil::kind = QStringLiteral("whiteboard");
    FullScreenUtil::goFullScreen(0xFFFFFF);
    panel->exitFullScreen();                                 // another part's full screen stays
    EXPECT_TRUE(FullScreenUtil::isFullScreen());
    // The kind and the application pointer are static state. Both are reset here, and the pointer
    // must go before the local `app` is destroyed at the end of the test.
    FullScreenUtil::exitFullScreen();
    FullScreenUtil::kind.clear();
    PopUpManager::setApplication(nullptr);
}

// The cells of the mode row and the tool buttons keep their sizes in every language, and their
// texts are never shortened: the shipped English and Chinese texts are worded to show whole.
TEST_F(RightPanelTest, ModeAndToolTextsFitTheirButtons)
{
    // A manager sees the most controls, daButton among them, so more texts are measured.
    self->setRoomAdmin(1);
    panel->show();
    // Returns the texts that do not fit in the given mode. A list rather than a check, because the
    // shipped languages must give none and the long one at the end must give some.
    const auto cutTexts = [&](int mode) {
        room->setRoomMode(mode);
        QCoreApplication::processEvents();
        QList<QPair<ElidedLabel *, QWidget *>> texts;
        for (const char *id : {"tBox", "dmButton", "vmBox", "qhButton", "daButton"})
            texts.append({panel->modeLabel(id), panel->modeButton(id)});
        for (const QString &id : panel->toolButtonNames())
            texts.append({panel->toolButton(id)->label(), panel->toolButton(id)});
        QStringList cut;
        for (const auto &[label, button] : texts) {
            // Labels on pages or buttons this mode hides have no settled geometry, so only visible
            // ones are measured.
            if (!label->isVisibleTo(panel.get()))
                continue;
            SCOPED_TRACE(qPrintable(label->text()));
            // Holds for the too-long language as well: the label must show its full text and never
            // an ellipsis.
            EXPECT_EQ(label->shownText(), label->text());
            // A text is cut in two ways: its label reaches outside the button, or the text is
            // wider than the label.
            if (!button->rect().contains(QRect(label->mapTo(button, QPoint(0, 0)), label->size()))
                || label->fontMetrics().horizontalAdvance(label->text()) > label->width())
                cut << label->text();
        }
        return cut;
    };
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        for (int mode : {0, 1, 2})
            EXPECT_EQ(cutTexts(mode), QStringList()) << language.toStdString() << " mode " << mode;
    }
    // A text too long for its button is not shortened either: it shows as a text to reword.
    Lang::getInstance()->addLang(QByteArray("<lang value=\"long\"><node key=\"Public_ModeTitle0\" value=\"teaching mode\"/>"
                                            "<node key=\"UIRoom_Polling\" value=\"Video polling\"/></lang>"));
    Lang::getInstance()->changeLan(QStringLiteral("long"));
    for (int mode : {0, 1, 2})
        EXPECT_FALSE(cutTexts(mode).isEmpty()) << mode;
}

TEST_F(RightPanelTest, PicturesOfEachMode)
{
    self->setRoomAdmin(1);
    self->setUserType("isServer");
    // The signed-in user is also the presenter, so the large picture shows the user's own view and
    // the tools are in their manager state.
    model->setCurrentServerUser(self);
    model->userList()->append(entry("u1", "Ann", "isServer"));
    model->userList()->append(entry("u2", "Bob", "isUser", {{"onMic", 1}}));
    model->setSystemItemRenderer("Bob raised a hand.");
    panel->show();
    for (const char *language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        // English pictures keep the bare name, as in UIRight_mode0; the Chinese ones end in
        // _zh_CN.
        const QString suffix = language == QByteArrayView("en_US") ? QString() : QStringLiteral("_") + QLatin1String(language);
        for (int mode : {0, 1, 2}) {
            room->setRoomMode(mode);
            QCoreApplication::processEvents();
            testsupport::savePicture(panel.get(), QStringLiteral("UIRight_mode%1%2").arg(mode).arg(suffix));
        }
    }
    // The loop ends in Chinese, so English is chosen again for the checks and pictures that
    // follow.
    ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("en_US")));
    room->setRoomMode(0);
    // Mode changes never make the panel ask for more room than it is given.
    EXPECT_EQ(panel->size(), QSize(322, 736));
    model->setUserListFlag(true);
    auto participant = makeUser("u1", "Ann");
    model->setCurrentUser(participant);
    QCoreApplication::processEvents();
    testsupport::savePicture(panel.get(), QStringLiteral("UIRight_participant_list_open"));
    // A participant on the wall: the buttons only managers use look disabled, caption and all.
    model->setUserListFlag(false);
    // boxHome belongs to the wall's bar, so this mode must be on before its caption and icon are
    // examined.
    room->setRoomMode(2);
    for (const char *language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        QCoreApplication::processEvents();
        testsupport::savePicture(panel.get(), QStringLiteral("UIRight_mode2_participant_%1").arg(QLatin1String(language)));
    }
    PanelToolButton *home = panel->toolButton(QStringLiteral("boxHome"));
    ASSERT_FALSE(home->isEnabled());
    // A palette keeps separate colours for each state. The group is named here, so the enabled
    // colour is read from a button in use and the disabled one from a button that is off.
    const QColor enabledInk = panel->toolButton(QStringLiteral("boxSound"))->label()->palette().color(QPalette::Active, QPalette::WindowText);
    const QColor disabledInk = home->label()->palette().color(QPalette::Disabled, QPalette::WindowText);
    // The caption must be more than 40 lightness steps darker than the enabled one, so that the
    // difference can be seen and is not just a rounding of colours.
    EXPECT_LT(disabledInk.lightness(), enabledInk.lightness() - 40) << "the caption greys with its icon";
    // ... and the icon greys with it: its strongest ink is grey and no darker than the caption's.
    const QImage shown = panel->grab().toImage();
    const auto darkestInk = [&shown](QWidget *icon) {
        const QRect area(icon->mapTo(icon->window(), QPoint(0, 0)), icon->size());
        QColor darkest = Qt::white;
        // bottom() and right() of a QRect are the last pixels inside it, so both loops include
        // them.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (const QColor c = shown.pixelColor(x, y); c.lightness() < darkest.lightness())
                    darkest = c;
        return darkest;
    };
    const QColor greyIcon = darkestInk(home->icon());
    // Saturation runs from 0 for pure grey to 255, so below 10 leaves no visible colour. The
    // second check allows the icon to be at most 10 steps darker than the caption.
    EXPECT_LT(greyIcon.hslSaturation(), 10) << greyIcon.name().toStdString();
    EXPECT_GE(greyIcon.lightness(), disabledInk.lightness() - 10) << greyIcon.name().toStdString();
}

} // namespace

// The user list lies over the chat's right half: the chat's lines keep clear of its show arrow
// however far the chat has scrolled, and while the list is open they wrap in the half it leaves.
TEST_F(RightPanelTest, ChatLinesStayClearOfTheUserListAndItsArrow)
{
    self->setRoomAdmin(1);
    model->userList()->append(entry("u1", "Ann", "isServer"));
    model->userList()->append(entry("u2", "Bob", "isUser"));
    model->setSystemItemRenderer("Bob raised a hand and asks whether the homework is due on Friday.");
    // Enough long lines to overflow the chat, which the scroll check further down needs.
    for (int i = 1; i <= 12; ++i)
        model->setMessageItemRenderer(fromBob(QStringLiteral("Line %1 of the lesson notes, long enough to need a second row.").arg(i)));
    panel->show();
    UIMessage *chat = panel->uiMessage();
    UIUserList *list = panel->uiUserList();
    const auto top = [this](const QWidget *w) { return w->mapTo(panel.get(), QPoint(0, 0)).y(); };
    // Takes the height of every line in order, so that the same line can be compared before and
    // after the list opens.
    const auto heights = [chat] {
        QList<int> out;
        for (int i = 0; i < chat->lineCount(); ++i)
            out << chat->lineAt(i)->height();
        return out;
    };
    const auto rect = [this](const QWidget *w) { return QRect(w->mapTo(panel.get(), QPoint(0, 0)), w->size()); };
    for (const char *language : {"en_US", "zh_CN", "en_US participant", "zh_CN participant"}) {
        QString run = QString::fromLatin1(language);
        // The first five characters are the language name, en_US or zh_CN; the rest of the text
        // only marks the participant runs.
        ASSERT_TRUE(testsupport::useShippedLanguage(run.left(5)));
        // Carol replaces the first user from the third run on. The marker is tested here while the
        // text still has its space.
        if (run.endsWith(QLatin1String("participant")))
            model->setCurrentUser(makeUser("u3", "Carol"));
        testsupport::settleLayouts();
        // A precondition: without scrolling no line could come near the arrow and the checks below
        // would prove nothing.
        ASSERT_GT(chat->msgScroller()->verticalScrollBar()->value(), 0) << "the chat has scrolled";
        // Closed: the arrow lies on a band of its own above the lines, which scroll out of view
        // under the band's edge, never under the arrow.
        const QRect band = rect(chat->arrowBand());
        const QRect arrow = rect(list->upperArrowBox()->findChild<QLabel *>(QStringLiteral("listDown")));
        EXPECT_TRUE(band.isValid() && chat->arrowBand()->isVisibleTo(panel.get()));
        EXPECT_TRUE(band.contains(arrow.center())) << language;
        EXPECT_GT(top(chat->msgScroller()->viewport()), std::max(band.bottom(), arrow.bottom())) << language;
        // replace() changes `run` itself, so the picture saved with the list open gets the
        // underscore in its name as well.
        testsupport::savePicture(panel.get(), QStringLiteral("UIRight_chat_scrolled_%1").arg(run.replace(QLatin1Char(' '), QLatin1Char('_'))));
        const QList<int> closed = heights();

        model->setUserListFlag(true);
        testsupport::settleLayouts();
        const int listLeft = list->userListBox()->mapTo(panel.get(), QPoint(0, 0)).x();
        for (int i = 0; i < chat->lineCount(); ++i) {
            QWidget *line = chat->lineAt(i);
            // Maps the point at the line's full width, which is its right edge; it may touch the
            // list's left edge but not pass it.
            EXPECT_LE(line->mapTo(panel.get(), QPoint(line->width(), 0)).x(), listLeft) << i;
            EXPECT_GE(line->height(), closed[i]) << i;
        }
        // The last line is long, so the narrower width must really make it taller. Without this,
        // lines that never wrap anew would pass the check above with equal heights.
        EXPECT_GT(heights().last(), closed.last()) << language << ": a long line wraps again, into more rows";
        EXPECT_LE(chat->msgScroller()->mapTo(panel.get(), QPoint(chat->msgScroller()->width(), 0)).x(), listLeft);
        testsupport::savePicture(panel.get(), QStringLiteral("UIRight_chat_list_open_%1").arg(run));

        // A line that comes while the list is open wraps in the free half too.
        model->setSystemItemRenderer("Alice joined the room just now and greets everybody.");
        QWidget *newest = chat->lineAt(chat->lineCount() - 1);
        EXPECT_LE(newest->findChild<QLabel *>()->width(), listLeft);

        model->setUserListFlag(false);
        testsupport::settleLayouts();
        // Closing gives the lines their whole width back (a system line is measured anew).
        const QList<int> again = heights();
        EXPECT_EQ(again.mid(1, closed.size() - 1), closed.mid(1)) << language;
        EXPECT_LE(again[0], closed[0]) << language;
    }
}

// The smallest window still shows four whole lines of chat above its input in teaching mode
// (where the presenter's video takes most of the panel; discussion mode leaves the chat as
// much), in either language.
TEST_F(RightPanelTest, TheSmallestWindowShowsFourWholeChatLines)
{
    // The main height is read from the model on the next line, so the room size has to be set
    // first. The panel then gets the height it would have in a window of that size.
    model->setRoomSize(AppWindow::kSmallestSize.width(), AppWindow::kSmallestSize.height());
    panel->resize(322, int(model->roomMainHeight()));
    room->setRoomMode(0);
    model->userList()->append(entry("u2", "Bob", "isUser"));
    panel->show();
    UIMessage *chat = panel->uiMessage();
    for (const char *language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        // Without this the Chinese pass would also count the English lines.
        chat->clearChatContent();
        // Notices and participants' lines, one row each.
        for (int i = 1; i <= 3; ++i) {
            model->setSystemItemRenderer(text(QStringLiteral("Public_Version")) + QStringLiteral(":1.0"));
            model->setMessageItemRenderer(fromBob(
                (QLatin1String(language) == QLatin1String("zh_CN") ? QString::fromUtf8("第%1行") : QStringLiteral("Line %1")).arg(i)));
        }
        testsupport::settleLayouts();
        const QWidget *viewport = chat->msgScroller()->viewport();
        int whole = 0;
        for (int i = 0; i < chat->lineCount(); ++i) {
            const QWidget *line = chat->lineAt(i);
            // Maps the line into the viewport, which takes the scroll position into account. A
            // line cut at the top or bottom edge is not contained and counts 0; of the six added
            // lines at least four must be whole.
            whole += viewport->rect().contains(QRect(line->mapTo(viewport, QPoint(0, 0)), line->size())) ? 1 : 0;
        }
        EXPECT_GE(whole, 4) << language;
        testsupport::savePicture(panel.get(), QStringLiteral("UIRight_smallest_window_%1").arg(QLatin1String(language)));
    }
}

// The mode row, the hide picture and the tool buttons act on a left click alone: a press on the
// teaching-mode box dragged away and let go switches nobody's room.
TEST_F(RightPanelTest, TheModeRowAndTheToolsActOnALeftClickAlone)
{
    self->setRoomAdmin(1);
    panel->show();
    // The first function prepares the state before a gesture, the second tells whether the control
    // has acted. Discussion mode is set in the first because a press from teaching mode would send
    // nothing, and a press that acts leaves the room in mode 0.
    testsupport::expectOnlyALeftClickActs(
        panel->modeButton(QStringLiteral("tBox")),
        [this] {
            room->setRoomMode(1);
            clearSent();
        },
        [this] { return count("changeModeEvent") == 1; });
    // The swap button has no fixed result, it turns the flag over. The flag is therefore
    // remembered before each gesture, in a variable that outlives both functions.
    bool before = false;
    testsupport::expectOnlyALeftClickActs(
        panel->modeButton(QStringLiteral("qhButton")), [&] { before = model->switchVideoFlag(); },
        [&] { return model->switchVideoFlag() != before; });
    // The press sets the flag to true, so it is put back to false beforehand; otherwise an earlier
    // success would look like a new one.
    testsupport::expectOnlyALeftClickActs(
        panel->modeButton(QStringLiteral("imgHide")), [this] { model->setMinVideoFlag(false); },
        [this] { return model->minVideoFlag(); });
    testsupport::expectOnlyALeftClickActs(
        panel->toolButton(QStringLiteral("boxSettings")), [] { UISettingWin::close(); }, [] { return UISettingWin::isShown(); });
}

// In teaching mode the speaker's place lies over the presenter's picture: with her camera off,
// her camera-off picture covers the whole place (every pixel of it painted), in the small place
// and, swapped, in the large one; nothing of the presenter's picture shows beside it.
TEST_F(RightPanelTest, TheSpeakersCameraOffPictureCoversHerPlace)
{
    auto presenter = makeUser("t1", "Teacher", "isServer");
    model->setCurrentServerUser(presenter);
    auto speaker = makeUser("u2", "Bob");
    speaker->setPublishVideoFlag(1);
    model->setCurrentMicUser(speaker);
    panel->show();
    testsupport::settleLayouts();
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "small");
        // The first pass asks for the state the panel already has and checks the small place; the
        // second moves the same view into the large one.
        panel->switchVideo(swapped);
        testsupport::settleLayouts();
        UIVideo *place = panel->micVideoView();
        EXPECT_EQ(place->size(), swapped ? QSize(320, 240) : QSize(120, 90));
        // A child's grab leaves transparent whatever it does not paint itself.
        const QImage picture = place->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int unpainted = 0;
        // Counts each pixel that is not fully opaque. In the small place that is 120 by 90, or
        // 10800 pixels, and a single one left open would let the picture behind show through.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                unpainted += qAlpha(picture.pixel(x, y)) < 255;
        EXPECT_EQ(unpainted, 0);
    }
    // Swaps back, so the saved picture shows the speaker in the small place over the presenter.
    panel->switchVideo(false);
    testsupport::savePicture(panel.get(), QStringLiteral("UIRight_speaker_camera_off"));
}
