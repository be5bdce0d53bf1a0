// Synchronised operations received from the room: the presenter or an administrator leads, only
// while the room's synchronisation is on; what the applied views send meanwhile is not echoed, and the
// client's own next operation goes out.
#include "command/handler/RoomFlowFixture.h"

#include "command/handler/ScaleHandlerCommand.h"
#include "command/handler/SynchHandlerCommand.h"
#include "command/handler/SynchOperateHandlerCommand.h"
#include "event/SynchEvent.h"
#include "event/SynchOperateEvent.h"
#include "view/right/UIRight.h"
#include "view/room/UIRoom.h"
#include "view/whiteboard/UITabNavigator.h"
#include "whiteboard/UIWhiteBoard.h"

#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

// Plays the server's part in a synchronised room: records naming a sender, a code and an operation
// go through the handler, and the tests read the panels, scroll bars and room fields that follow.
// The fixture lists a presenter and a participant, turns the room's synchronisation on and builds
// the views the operations act on. It also captures the operations this client sends, since one
// applied from outside must not go out again while the user's own must. The last tests cover the
// scale notification and the synchronisation switch, which have handlers of their own.
class SynchFlowTest : public RoomFlowTest
{
protected:
    void SetUp() override
    {
        RoomFlowTest::SetUp();
        // The list decides who may lead: t1 is the presenter and u2 an ordinary participant.
        model->userList()->append(userRecord(QStringLiteral("t1"), QStringLiteral("c0"), QStringLiteral("isServer")));
        model->userList()->append(userRecord(QStringLiteral("u2"), QStringLiteral("c2")));
        room->setSynch(1);
        room->setWbCurrentTab(1);
        roomView = std::make_unique<UIRoom>();
        right = std::make_unique<UIRight>();
        // The panels hold a chat of their own; the lines of these tests are read from the fixture's.
        model->setUiMessage(chat.get());
        workspace = std::make_unique<UITabNavigator>();
        board = workspace->addWhiteBoard(QStringLiteral("1"));
        workspace->resize(400, 300);
        workspace->show();
        // Zoomed to 500 %, the board is far wider than its scroller.
        room->setWbScale(5);
        // Captured last, so that whatever the views send while they are being set up does not
        // count in the tests.
        sent = capture(SynchOperateEvent::SYNCH_OPERATE_EVENT);
    }

    void TearDown() override
    {
        // The views go before the base fixture takes its publisher and page fetcher away. The
        // board pointer is dead from here on.
        workspace.reset();
        right.reset();
        roomView.reset();
        RoomFlowTest::TearDown();
    }

    // An operation as the server relays it; `stampedType` is the role the server stamped beside
    // the sender (none: a record without the stamp).
    void receive(const QString &sender, const QString &code, const platform::Value &operation = platform::Value::null(),
                 const char *stampedType = nullptr)
    {
        // Without an operation the field is still there and holds null, which differs from a
        // record that lacks it.
        platform::Value data = record({{"operateUserID", sender}, {"operateCode", code}, {"operateObj", operation}});
        if (stampedType) {
            data.set(QStringLiteral("operatorID"), sender);
            data.set(QStringLiteral("operatorType"), QString::fromLatin1(stampedType));
        }
        runHandler<SynchOperateHandlerCommand>(QStringLiteral("synchOperateHandlerEvent"), data);
    }

    // The client's own next operation, as its views send it.
    void sendOwn(const QString &code)
    {
        // Goes through the model instead of sending the event directly, so an operation held back
        // by the model shows up as a code missing from sentCodes.
        model->dispatcherSynchOperateEvent(self->id(), code, platform::Value::null());
    }

    QStringList sentCodes() const
    {
        QStringList codes;
        // The cast is unchecked and holds because the capture listens for this one event type.
        // Codes come out in the order they were sent.
        for (const auto &event : *sent)
            codes << std::static_pointer_cast<SynchOperateEvent>(event)->operateCode;
        return codes;
    }

    std::unique_ptr<UIRoom> roomView;
    std::unique_ptr<UIRight> right;
    std::unique_ptr<UITabNavigator> workspace;
    // Owned by the workspace, so it must not be deleted here or used once the workspace is reset.
    UIWhiteBoard *board = nullptr;
    std::shared_ptr<QList<platform::events::EventPtr>> sent;
};

TEST_F(SynchFlowTest, ThePresenterOrAnAdministratorLeadsOnlyWhileTheRoomFollows)
{
    struct Case { const char *sender; const char *stampedType; bool followed; };
    const Case cases[] = {
        {"t1", "isServer", true},     // the presenter
        {"adm", "isAdmin", true},     // an administrator, in no user list
        {"u2", "isUser", false},      // a participant
        {"u2", "isAdmin", false},     // a listed participant stays one
        {"nobody", nullptr, false},   // nobody vouches for an unlisted sender
        {"nobody", "isUser", false},
    };
    for (const Case &c : cases) {
        // Back to the whiteboard each round, so that the player can be on show only if this
        // round's sender was followed.
        roomView->selectPanel(UIRoom::Panel::WhiteBoard);
        receive(QString::fromLatin1(c.sender), QStringLiteral("selectPlayer"), platform::Value::null(), c.stampedType);
        EXPECT_EQ(roomView->shownPanel(), c.followed ? UIRoom::Panel::Player : UIRoom::Panel::WhiteBoard)
            << c.sender << " " << (c.stampedType ? c.stampedType : "-");
    }
    roomView->selectPanel(UIRoom::Panel::WhiteBoard);
    room->setSynch(0);
    // The presenter's operation was followed above, so the room's switch alone makes the
    // difference here.
    receive(QStringLiteral("t1"), QStringLiteral("selectPlayer"));
    EXPECT_EQ(roomView->shownPanel(), UIRoom::Panel::WhiteBoard);

    room->setSynch(1);
    // The view starts on the whiteboard and selectWhiteBoard comes last, so every code has to
    // change the panel; one that did nothing would be noticed.
    const std::pair<const char *, UIRoom::Panel> panels[] = {{"selectPlayer", UIRoom::Panel::Player},
                                                            {"selectShareScreen", UIRoom::Panel::ShareScreen},
                                                            {"selectHandwrite", UIRoom::Panel::Handwrite},
                                                            {"selectWhiteBoard", UIRoom::Panel::WhiteBoard}};
    for (const auto &[code, panel] : panels) {
        // Sent without a stamp: being listed as presenter is enough to lead.
        receive(QStringLiteral("t1"), QString::fromLatin1(code));
        EXPECT_EQ(roomView->shownPanel(), panel) << code;
    }
}

TEST_F(SynchFlowTest, TheOwnEchoChangesNothing)
{
    room->setWbScale(1);
    // The server also returns the client's own operations. The scale of 2 must not be applied, or
    // an old echo could undo a newer change by the user.
    receive(self->id(), QStringLiteral("changeScale"), record({{"wbScale", 2}}));
    EXPECT_EQ(room->wbScale(), 1);
    EXPECT_TRUE(model->synchOperateContinue());
}

TEST_F(SynchFlowTest, AReceivedOperationNoLongerSwallowsTheNextOwnOne)
{
    model->setCbSynchOperate(true);
    receive(QStringLiteral("t1"), QStringLiteral("selectPlayer"));
    // Applying an operation holds back what the views send meanwhile; the hold must be over when
    // the handler returns.
    EXPECT_TRUE(model->synchOperateContinue());
    sendOwn(QStringLiteral("changeScale"));
    // Exactly one code: the user's own went out and the received selectPlayer was not sent back.
    EXPECT_EQ(sentCodes(), QStringList{QStringLiteral("changeScale")});

    // An ignored code leaves the gate open as well.
    receive(QStringLiteral("t1"), QStringLiteral("setRightWidth"), record({{"width", 1}}));
    sendOwn(QStringLiteral("selectWhiteBoard"));
    // The unknown code neither went out nor used up the user's next operation, so there are two
    // own codes by now.
    EXPECT_EQ(sentCodes().size(), 2);
}

TEST_F(SynchFlowTest, TheVideoSwapFollowsWithoutEchoing)
{
    model->setCbSynchOperate(true);
    // Only true, 1 and "1" swap the videos; 2 counts as off, so this is not a plain test for
    // non-zero. The rows end on false, which makes the user's own swap below a real change.
    const std::pair<platform::Value, bool> flags[] = {{true, true},      {1, true},       {"1", true}, {false, false},
                                                     {0, false},        {"0", false},    {2, false}};
    for (const auto &[flag, swapped] : flags) {
        receive(QStringLiteral("t1"), QStringLiteral("setSwitchVideo"), record({{"switchVideoFlag", flag}}));
        EXPECT_EQ(model->switchVideoFlag(), swapped) << flag.debugString().toStdString();
    }
    EXPECT_TRUE(sent->isEmpty());
    // The same swap made by the user does go out, which shows that the empty list above was not
    // due to sending being off.
    right->switchVideo(true);
    EXPECT_EQ(sentCodes(), QStringList{QStringLiteral("setSwitchVideo")});

    // The wall's display mode alike.
    receive(QStringLiteral("t1"), QStringLiteral("setVideoDisplayMode"), record({{"videosTile", 1}}));
    EXPECT_EQ(model->videosTile(), 1);
    EXPECT_EQ(room->videosTile(), 1);
    // Still just the user's own swap; the applied display mode sent nothing.
    EXPECT_EQ(sent->size(), 1);
    receive(QStringLiteral("t1"), QStringLiteral("setVideoDisplayMode"), record({{"videosTile", "wide"}}));
    // Text is no mode and leaves the 1 in place, whereas the unknown number 7 below falls back to
    // mode 0.
    EXPECT_EQ(model->videosTile(), 1);
    receive(QStringLiteral("t1"), QStringLiteral("setVideoDisplayMode"), record({{"videosTile", 7}}));
    EXPECT_EQ(model->videosTile(), 0);
}

TEST_F(SynchFlowTest, ScrollPositionsFollowWithinThisBoard)
{
    QScrollBar *bar = board->wbScroller()->horizontalScrollBar();
    // The range must be well above 800, or the case with the sender at its far end could not be
    // told from a plain copy of the position.
    ASSERT_GT(bar->maximum(), 1000);
    struct Case {
        platform::Value hx, max;
        int expected;
    };
    // A position is copied, not scaled: 300 of 1200 gives 300 here. When position and maximum
    // agree, as with 800 of 800, this board goes to its own end. Values outside the range stop at
    // its ends.
    const Case cases[] = {
        {300, 1200, 300},
        {800, 800, bar->maximum()},       // the sender at its far end
        {0, 0, 0},                        // an empty sender board is no far end
        {99999, 100000, bar->maximum()},  // beyond this board
        {-50, 100, 0},
    };
    for (const Case &c : cases) {
        // 17 is no expected result, so a case in which the bar is not moved fails, also where 0 is
        // expected.
        bar->setValue(17);
        receive(QStringLiteral("t1"), QStringLiteral("wbHorizontalScrollPosition"), record({{"wbHX", c.hx}, {"wbMaxX", c.max}}));
        EXPECT_EQ(bar->value(), c.expected) << c.hx.debugString().toStdString();
    }
    bar->setValue(17);
    receive(QStringLiteral("t1"), QStringLiteral("wbHorizontalScrollPosition"), record({{"wbHX", "far"}, {"wbMaxX", 10}}));
    receive(QStringLiteral("t1"), QStringLiteral("wbHorizontalScrollPosition"), record({{"wbMaxX", 10}}));
    // A position that is text or missing leaves the bar alone instead of being read as 0.
    EXPECT_EQ(bar->value(), 17);

    QScrollBar *vertical = board->wbScroller()->verticalScrollBar();
    receive(QStringLiteral("t1"), QStringLiteral("wbVerticalScrollPosition"), record({{"wbVY", 120}, {"wbMaxY", 900}}));
    EXPECT_EQ(vertical->value(), 120);
    room->setWbCurrentTab(2);
    receive(QStringLiteral("t1"), QStringLiteral("wbVerticalScrollPosition"), record({{"wbVY", 10}, {"wbMaxY", 900}}));
    // The workspace has no tab 2, so the position is dropped and the board of tab 1 stays at 120.
    EXPECT_EQ(vertical->value(), 120);
}

TEST_F(SynchFlowTest, ZoomsOnlyTakeTheMenusValues)
{
    room->setWbScale(1);
    // Being a positive number is not enough: 1.1 is refused because it is none of the zoom values
    // on offer.
    for (const platform::Value &refused : {platform::Value(0), platform::Value(-3), platform::Value(std::nan("")),
                                           platform::Value("big"), platform::Value(1.1), platform::Value::null()}) {
        receive(QStringLiteral("t1"), QStringLiteral("changeScale"), record({{"wbScale", refused}}));
        EXPECT_EQ(room->wbScale(), 1) << refused.debugString().toStdString();
    }
    // No operation at all, just null, has to be survived without a change.
    receive(QStringLiteral("t1"), QStringLiteral("changeScale"));
    receive(QStringLiteral("t1"), QStringLiteral("changeScale"), record({{"wbScale", 1.75}}));
    EXPECT_EQ(room->wbScale(), 1.75);
    // Negative values are not refused as such: -2 is accepted where -3 was not.
    receive(QStringLiteral("t1"), QStringLiteral("changeScale"), record({{"wbScale", -2}}));
    EXPECT_EQ(room->wbScale(), -2);

    // The zoom of the shared screen may arrive as text: "-2" is taken as a number, while "3" is
    // not one of its values and leaves -2.
    receive(QStringLiteral("t1"), QStringLiteral("changeSSScale"), record({{"ssScale", "-2"}}));
    EXPECT_EQ(room->ssScale(), -2);
    receive(QStringLiteral("t1"), QStringLiteral("changeSSScale"), record({{"ssScale", "3"}}));
    EXPECT_EQ(room->ssScale(), -2);

    // This notification names the zoom it means; one for the shared screen must leave the
    // whiteboard's at -2.
    runHandler<ScaleHandlerCommand>(QStringLiteral("scaleHandlerEvent"), record({{"scaleType", "ssScale"}, {"scale", 1}}));
    EXPECT_EQ(room->wbScale(), -2);
    // The check on the values holds on this path as well: 0 is dropped and -1 is taken.
    runHandler<ScaleHandlerCommand>(QStringLiteral("scaleHandlerEvent"), record({{"scaleType", "wbScale"}, {"scale", 0}}));
    EXPECT_EQ(room->wbScale(), -2);
    runHandler<ScaleHandlerCommand>(QStringLiteral("scaleHandlerEvent"), record({{"scaleType", "wbScale"}, {"scale", -1}}));
    EXPECT_EQ(room->wbScale(), -1);
}

TEST_F(SynchFlowTest, TheSwitchIsAnnouncedAndTheRoomsStateApplied)
{
    const auto announced = capture(SynchEvent::SYNCH_EVENT);
    model->setSynchOperate(true);
    EXPECT_TRUE(model->cbSynchOperate());
    // Exactly one announcement per switch; the assertion also protects the access to the first
    // entry that follows.
    ASSERT_EQ(announced->size(), 1);
    EXPECT_EQ(std::static_pointer_cast<SynchEvent>(announced->first())->synch, 1);
    model->setSynchOperate(false);
    EXPECT_EQ(std::static_pointer_cast<SynchEvent>(announced->last())->synch, 0);

    // The room's state as the server reports it: the handler writes it into the room, and the
    // client's own switch must read off as well.
    runHandler<SynchHandlerCommand>(QStringLiteral("synchHandlerEvent"), record({{"synch", 0}}));
    EXPECT_EQ(room->synch(), 0);
    EXPECT_FALSE(model->cbSynchOperate());
}
