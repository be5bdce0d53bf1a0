// The microphone queue: hands up with its throttle, giving and taking the floor, the automatic
// microphone, and the three handlers that apply the server's answers.
#include "command/handler/RoomLogicViewsFixture.h"

#include "command/handler/AutoMicHandlerCommand.h"
#include "command/handler/OnMicHandlerCommand.h"
#include "command/handler/QueueMicHandlerCommand.h"
#include "event/AutoMicEvent.h"
#include "event/OnMicEvent.h"
#include "event/PublishEvent.h"
#include "event/QueueMicEvent.h"
#include "video/UIVideo.h"
#include "video/VideoView.h"

#include <QStackedWidget>

using platform::Value;

// Starts in teaching mode (room mode 0) with three listed participants, none of them queued. The
// own participant is u1, so notices about u1 also change self and the publisher, while those about
// u2 and u3 mainly touch the list.
class MicQueueTest : public RoomViewsTest
{
protected:
    void SetUp() override
    {
        RoomViewsTest::SetUp();
        room->setRoomMode(0);
        setUsers({userRecord("u1", "c1"), userRecord("u2", "c2"), userRecord("u3", "c3")});
    }

    // Taking the floor carries a whole user record, while leaving it carries only an identifier,
    // so the down handler has to find the person in the state the client already holds.
    void up(const Value &user) { runHandler<OnMicHandlerCommand>(QStringLiteral("onMicUpHandlerEvent"), record({{"onMicUser", user}})); }
    void down(const QString &id) { runHandler<OnMicHandlerCommand>(QStringLiteral("onMicDownHandlerEvent"), record({{"userID", id}})); }
    static Value speaker(const char *id, double onMic = 3) { return record({{"id", id}, {"name", id}, {"onMic", onMic}}); }
};

TEST_F(MicQueueTest, HandsUpIsThrottledOnTheMonotonicClock)
{
    const auto sent = capture(QueueMicEvent::QUEUE_MIC_EVENT);
    // The clock reads 1000, 3999, 4000 and 7000 at the four requests. The one at 3999 is refused
    // and must not restart the wait: the next, 1 ms later, is measured from 1000 and goes out.
    struct Step { qint64 advance; int sent; };
    // The first request is never throttled; then 2,999 ms is too soon and 3,000 ms is enough.
    // The fake clock starts at 0, which the model keeps for "no request yet".
    const Step steps[] = {{1000, 1}, {2999, 1}, {1, 2}, {3000, 3}};
    for (const Step &step : steps) {
        clock.advance(step.advance);
        model->queueMic();
        EXPECT_EQ(sent->size(), step.sent) << step.advance;
    }
    const auto request = std::static_pointer_cast<QueueMicEvent>(sent->first());
    EXPECT_EQ(request->user.get(QStringLiteral("id")).toString(), QStringLiteral("u1"));
    // The request carries the own user's record to the server, and the password must be left out
    // of it.
    EXPECT_FALSE(request->user.has(QStringLiteral("password")));
    // The own hand shows raised before any answer.
    EXPECT_EQ(self->onMic(), 1);
}

TEST_F(MicQueueTest, QueueNotificationUpdatesTheRequesterAndTellsManagers)
{
    self->setOnMic(1);
    // The last two arguments are onMic 1 and micNO 4. The place in the queue has to reach both the
    // own user and the list entry, and a participant who does not manage the room gets no chat
    // line.
    runHandler<QueueMicHandlerCommand>(QStringLiteral("queueMicHandlerEvent"),
                                       record({{"user", userRecord("u1", "c1", "isUser", 1, 4)}}));
    EXPECT_EQ(self->micNO(), 4);
    EXPECT_EQ(listed("u1").get(QStringLiteral("micNO")).toNumber(), 4);
    EXPECT_EQ(chat->lineCount(), 0);

    // The presenter, who manages the room, sees the request and hears the ring tone.
    self->setUserType(QStringLiteral("isServer"));
    self->setRoomAdmin(1);
    model->setMicRingUrl(QStringLiteral("http://ring.example/mic.mp3"));
    runHandler<QueueMicHandlerCommand>(QStringLiteral("queueMicHandlerEvent"),
                                       record({{"user", userRecord("u2", "c2", "isUser", 1, 5)}}));
    EXPECT_TRUE(lastLine().contains(QStringLiteral("<QueueMicHandlerCommand_ApplySpeech>u2")));
    EXPECT_EQ(rings, QStringList{QStringLiteral("http://ring.example/mic.mp3*1")});
    EXPECT_EQ(listed("u2").get(QStringLiteral("onMic")).toNumber(), 1);

    // Without a user record nothing happens.
    runHandler<QueueMicHandlerCommand>(QStringLiteral("queueMicHandlerEvent"), record({{"user", record({{"id", ""}})}}));
    EXPECT_EQ(rings.size(), 1);
}

TEST_F(MicQueueTest, FloorHandsOverFromTheOwnParticipantToAnother)
{
    withRoomView();
    withRight();
    // Set beforehand so that the reset shows: taking the floor turns the flag from 1 to 0 and
    // announces that once.
    self->setPublishAudioFlag(1);
    const auto announced = capture(PublishEvent::PUBLISH_AUDIO_EVENT);
    up(speaker("u1"));
    EXPECT_EQ(self->onMic(), 3);
    EXPECT_EQ(self->publishAudioFlag(), 0);
    EXPECT_EQ(announced->size(), 1);
    ASSERT_TRUE(model->currentMicUser());
    EXPECT_EQ(model->currentMicUser()->id(), QStringLiteral("u1"));
    EXPECT_EQ(publisher.published, 1);
    EXPECT_EQ(right->micVideoView()->user()->id(), QStringLiteral("u1"));

    // B gets the floor: A stops speaking and stops sending its camera and microphone.
    up(speaker("u2", 3));
    EXPECT_EQ(self->onMic(), 0);
    EXPECT_EQ(model->currentMicUser()->id(), QStringLiteral("u2"));
    EXPECT_EQ(publisher.stopped, 1);
    // Still the one start from u1's turn: somebody else's floor stops the own sending but starts
    // nothing here.
    EXPECT_EQ(publisher.published, 1);
    EXPECT_EQ(listed("u2").get(QStringLiteral("onMic")).toNumber(), 3);
    // The speaker record has no micNO, yet the entry must end with 999999999, the number
    // userRecord gives to somebody without a place in the queue.
    EXPECT_EQ(listed("u2").get(QStringLiteral("micNO")).toNumber(), 999999999);
    EXPECT_TRUE(lastLine().contains(QStringLiteral("<OnMicHandlerCommand_Speaking>u2")));
}

// The room data named the speaker (back after a restart, or the own claim of the floor answered):
// the notice of her floor renews her record and her speech, but the chat heard of it already.
TEST_F(MicQueueTest, TheFloorThisClientAlreadyShowsIsNotAnnouncedAgain)
{
    withRoomView();
    withRight();
    for (const char *id : {"u1", "u2"}) {
        SCOPED_TRACE(id);
        const auto kept = userOf(speaker(id));
        model->setCurrentMicUser(kept);
        // Chat lines and starts add up over both rounds, so each round compares with its own
        // counts.
        const int lines = chat->lineCount();
        const int published = publisher.published;
        up(speaker(id));
        EXPECT_EQ(chat->lineCount(), lines) << qPrintable(lastLine());
        ASSERT_TRUE(model->currentMicUser());
        // The notice must put a new user object in place of the kept one, and the video view must
        // show that same object, or it would go on displaying the old record.
        EXPECT_NE(model->currentMicUser(), kept);
        EXPECT_EQ(right->micVideoView()->user(), model->currentMicUser());
        EXPECT_EQ(publisher.published, published + (id == QLatin1String("u1") ? 1 : 0));
    }
    // Here the floor really moves, from u2 to u3, which shows that the silence above depends on
    // who was already speaking.
    up(speaker("u3"));
    EXPECT_TRUE(lastLine().contains(QStringLiteral("<OnMicHandlerCommand_Speaking>u3")));
}

TEST_F(MicQueueTest, ThePresenterKeepsPublishingWhenTheFloorMoves)
{
    withRoomView();
    self->setUserType(QStringLiteral("isServer"));
    model->setCurrentMicUser(userOf(speaker("u1")));
    // The own user loses the floor here as in the handover test, but a presenter's sending does
    // not depend on holding it, so nothing stops.
    up(speaker("u2"));
    EXPECT_EQ(publisher.stopped, 0);
}

TEST_F(MicQueueTest, LeavingTheQueueOnlyResetsTheEntry)
{
    setUsers({userRecord("u1", "c1"), userRecord("u2", "c2", "isUser", 1, 2)});
    model->setCurrentMicUser(userOf(speaker("u3")));
    // With u3 speaking, u2 only withdraws a raised hand: her entry returns to 0 and 999999999,
    // while the floor and the own publisher stay untouched.
    down(QStringLiteral("u2"));
    EXPECT_EQ(model->currentMicUser()->id(), QStringLiteral("u3"));
    EXPECT_EQ(listed("u2").get(QStringLiteral("onMic")).toNumber(), 0);
    EXPECT_EQ(listed("u2").get(QStringLiteral("micNO")).toNumber(), 999999999);
    EXPECT_EQ(publisher.stopped, 0);

    // Outside teaching mode the own state stays but the entry is reset all the same.
    room->setRoomMode(1);
    self->setOnMic(2);
    setUsers({userRecord("u1", "c1", "isUser", 2, 1)});
    down(QStringLiteral("u1"));
    EXPECT_EQ(self->onMic(), 2);
    EXPECT_EQ(listed("u1").get(QStringLiteral("onMic")).toNumber(), 0);
}

TEST_F(MicQueueTest, ASpeakerWhoSharedTheScreenLeavesAndTheWhiteboardReturns)
{
    withRoomView();
    withRight();
    const auto presenter = std::make_shared<User>();
    presenter->setId(QStringLiteral("p"));
    model->setCurrentServerUser(presenter);
    right->serverVideoView()->setUser(presenter);
    const int panelPlays = right->serverVideoView()->minVideo()->playCount();    // the panel's own start
    model->setCurrentMicUser(userOf(speaker("u1")));
    model->setCurrentShareScreenUser(userOf(speaker("u1")));
    model->setShareScreenFlag(true);
    // The shared screen is brought to the front first, so that the return to the whiteboard is a
    // visible change.
    roomView->tabStack()->setCurrentWidget(roomView->shareScreenArea());

    down(QStringLiteral("u1"));
    EXPECT_FALSE(model->currentMicUser());
    EXPECT_FALSE(model->currentShareScreenUser());
    EXPECT_FALSE(model->shareScreenFlag());
    EXPECT_EQ(roomView->tabStack()->currentWidget(), roomView->whiteBoardArea());
    EXPECT_EQ(publisher.stopped, 1);
    // One start more than the panel made itself: the presenter's video is played again once the
    // speaker has gone.
    EXPECT_EQ(right->serverVideoView()->minVideo()->playCount(), panelPlays + 1);
    EXPECT_EQ(self->onMic(), 0);
}

TEST_F(MicQueueTest, GivingTheFloorOnlyInTeachingMode)
{
    const auto sent = capture(OnMicEvent::ON_MIC_UP_EVENT);
    model->onMicHandle(QStringLiteral("u2"));
    ASSERT_EQ(sent->size(), 1);
    EXPECT_EQ(std::static_pointer_cast<OnMicEvent>(sent->first())->user.get(QStringLiteral("id")).toString(), QStringLiteral("u2"));
    // The identifier is looked up in the user list, and one that is not there sends nothing, so
    // the count stays at 1.
    model->onMicHandle(QStringLiteral("nobody"));
    EXPECT_EQ(sent->size(), 1);

    room->setRoomMode(1);
    model->onMicHandle(QStringLiteral("u2"));
    EXPECT_EQ(sent->size(), 1);
    ASSERT_TRUE(UIAlert::isShowing());
    EXPECT_TRUE(UIAlert::msg().startsWith(QStringLiteral("<UIUserListItem_OnlyTrainAllowPrecedence>")));
}

TEST_F(MicQueueTest, StoppingASpeechAsksFirstWhenToldTo)
{
    const auto sent = capture(OnMicEvent::ON_MIC_DOWN_EVENT);
    // Without the question the event goes out at once. With it, the count stays at 1 until the
    // alert is confirmed, then becomes 2.
    model->downMicHandle(QStringLiteral("u2"), false);
    EXPECT_EQ(sent->size(), 1);
    model->downMicHandle(QStringLiteral("u2"), true);
    EXPECT_EQ(sent->size(), 1);
    UIAlert::ok();
    ASSERT_EQ(sent->size(), 2);
    EXPECT_EQ(std::static_pointer_cast<OnMicEvent>(sent->last())->userID, QStringLiteral("u2"));
}

TEST_F(MicQueueTest, AutomaticMicrophoneSwitchesAndTheQueuedParticipantTakesTheFloor)
{
    const auto sent = capture(AutoMicEvent::Auto_MIC_EVENT);
    struct Case { double before; double sent; };
    // Only 0 switches to 1. A setting that was never given (NaN) is treated like 1 and switches to
    // 0.
    for (const Case &c : {Case{1, 0}, Case{0, 1}, Case{qvlive::nan(), 0}}) {
        room->setAutoMic(c.before);
        model->setAutoMic();
        EXPECT_EQ(std::static_pointer_cast<AutoMicEvent>(sent->last())->autoMic, c.sent);
    }

    withRight();
    const auto ups = capture(OnMicEvent::ON_MIC_UP_EVENT);
    // The own participant waits with a raised hand in place 1. Once the automatic microphone is on
    // and nobody speaks, this client asks for the floor itself, with one event naming u1.
    setUsers({userRecord("u1", "c1", "isUser", 1, 1)});
    runHandler<AutoMicHandlerCommand>(QStringLiteral("autoMicHandlerEvent"), record({{"autoMic", 1}}));
    EXPECT_EQ(room->autoMic(), 1);
    ASSERT_EQ(ups->size(), 1);
    EXPECT_EQ(std::static_pointer_cast<OnMicEvent>(ups->first())->user.get(QStringLiteral("id")).toString(), QStringLiteral("u1"));

    // Somebody speaks already: nobody takes the floor; the presenter's client only stores the flag.
    model->setCurrentMicUser(userOf(speaker("u3")));
    runHandler<AutoMicHandlerCommand>(QStringLiteral("autoMicHandlerEvent"), record({{"autoMic", 1}}));
    // The floor is emptied again, so a current speaker is no longer what keeps the client from
    // asking. The count of 1 at the end covers both later notices.
    model->setCurrentMicUser(nullptr);
    self->setUserType(QStringLiteral("isServer"));
    runHandler<AutoMicHandlerCommand>(QStringLiteral("autoMicHandlerEvent"), record({{"autoMic", 0}}));
    EXPECT_EQ(room->autoMic(), 0);
    EXPECT_EQ(ups->size(), 1);
}
