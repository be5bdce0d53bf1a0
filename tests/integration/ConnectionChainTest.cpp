// Entering the room: the publish, play and chat connections one after the other, their
// addresses and connect arguments, and what each rejection leaves behind.
#include "ClassroomLinkFixture.h"

#include "common/ShareObjUtil.h"
#include "event/BaseRed5Event.h"
#include "event/ConnectEvent.h"
#include "event/DisconnectEvent.h"
#include "event/LoadRoomDataHandlerEvent.h"
#include "framework/LocalVideoPublisher.h"

#include <QWidget>

using platform::Value;

TEST_F(ClassroomLinkFixture, PublishThenPlayThenChatEntersTheRoom)
{
    dispatch(ConnectEvent::CONNECT_PUBLISH_VIDEO_EVENT);
    ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));

    // Publish first, then play (both to the video server), then the chat connection to the
    // room's own address.
    const auto all = server.connections();
    ASSERT_EQ(all.size(), 3);
    EXPECT_TRUE(all[0]->connectCommand().commandObject["tcUrl"].toString().contains(kVideo));
    EXPECT_TRUE(all[1]->connectCommand().commandObject["tcUrl"].toString().contains(kVideo));
    EXPECT_TRUE(all[2]->connectCommand().commandObject["tcUrl"].toString().endsWith(kChat));
    EXPECT_TRUE(model->publishVideoConnectOK());
    EXPECT_TRUE(model->videoConnectOK());
    EXPECT_FALSE(model->checkPortFlag());
    EXPECT_EQ(model->publishVideoNetConnection(), NetConnectionFactory::publishVideoNetConnection());
    EXPECT_EQ(model->videoNetConnection(), NetConnectionFactory::videoNetConnection());
    EXPECT_EQ(model->red5NetConnection(), NetConnectionFactory::chatNetConnection());
    EXPECT_EQ(RootViewStack::lastRequested(), 3);

    // Video connections speak AMF0 and send (user, stream record); the chat connection speaks
    // AMF3 and sends (user, room, connect parameters).
    for (int i : {0, 1}) {
        EXPECT_EQ(all[i]->objectEncoding(), platform::amf::ObjectEncoding::Amf0);
        const QList<Value> args = all[i]->connectCommand().arguments;
        ASSERT_EQ(args.size(), 2);
        EXPECT_EQ(args[0]["id"], Value("u1"));
        EXPECT_EQ(args[1]["streamPrefix"], Value("web1"));
    }
    EXPECT_EQ(all[2]->objectEncoding(), platform::amf::ObjectEncoding::Amf3);
    const QList<Value> chatArgs = all[2]->connectCommand().arguments;
    ASSERT_EQ(chatArgs.size(), 3);
    EXPECT_EQ(chatArgs[0]["account"], Value("ann"));
    EXPECT_EQ(chatArgs[0]["password"], Value("pw"));   // the server authenticates the connect with it
    EXPECT_EQ(chatArgs[1]["id"], Value("42"));
    EXPECT_EQ(chatArgs[2]["domain"], Value("school.example"));
    EXPECT_EQ(chatArgs[2]["proxyUrl"], Value("http://127.0.0.1/app"));

    // Every connection object has its own client object, numbered by the model's counter.
    EXPECT_EQ(QvliveModelLocator::netConnectionID(), 3.0);
}

TEST_F(ClassroomLinkFixture, PeerToPeerConfigurationUsesTheRtmpVideoConnections)
{
    model->setRtmptVideoType(QStringLiteral("0"));
    ConnectionSupport::connectVideo(model, true);
    ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
    EXPECT_EQ(connectionsTo(kVideo).size(), 2);
    EXPECT_EQ(connectionsTo(kChat).size(), 1);
}

TEST_F(ClassroomLinkFixture, OtherVideoTypesOpenNothing)
{
    model->setRtmptVideoType(QStringLiteral("2"));
    ConnectionSupport::connectVideo(model, true);
    ConnectionSupport::connectVideo(model, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(NetConnectionFactory::publishVideoNetConnection(), nullptr);
    EXPECT_EQ(NetConnectionFactory::videoNetConnection(), nullptr);
    EXPECT_TRUE(server.connections().isEmpty());
}

TEST_F(ClassroomLinkFixture, ChatRejectionReasonsBecomeTheirTexts)
{
    const struct {
        Value application;
        QString text;
    } cases[] = {
        {Value("error_room_maxUsers"), QStringLiteral("text:ConnectCommand_ErrorRoomMaxUsers")},
        {Value("error_room_locked"), QStringLiteral("text:ConnectCommand_ErrorRoomLocked")},
        {Value("error_room_dissolved"), QStringLiteral("text:ConnectCommand_ErrorRoomDissolved")},
        {Value("error_other"), QStringLiteral("text:ConnectCommand_ErrorConnectingReject")},
        // Without a reason the previous text stays.
        {Value(), QStringLiteral("earlier text")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.application.debugString().toStdString());
        releaseRoom();
        prepareRoom();
        const auto before = connectionsTo(kChat).size();
        model->setRed5ConnectError(QStringLiteral("earlier text"));
        rejectApps({kChat}, c.application);
        dispatch(ConnectEvent::CONNECT_EVENT);
        ASSERT_TRUE(waitUntil([&] { return !model->reconnectFlag(); }));
        EXPECT_EQ(model->red5ConnectError(), c.text);
        EXPECT_EQ(model->currentUser(), nullptr);
        EXPECT_FALSE(model->chatConnectOK());
        EXPECT_EQ(model->red5NetConnection(), nullptr);
        EXPECT_EQ(RootViewStack::lastRequested(), 5);
        // Nothing connects any more, and the reconnection tick finds no user to read.
        clock.advance(12000);
        dispatch(ConnectEvent::CONNECT_EVENT);
        QCoreApplication::processEvents();
        EXPECT_EQ(connectionsTo(kChat).size(), before + 1);
    }
}

TEST_F(ClassroomLinkFixture, RejectedVideoConnectionsStillReachTheChat)
{
    rejectApps({kVideo}, Value("error_video"));
    dispatch(ConnectEvent::CONNECT_PUBLISH_VIDEO_EVENT);
    ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
    EXPECT_FALSE(model->publishVideoConnectOK());
    EXPECT_FALSE(model->videoConnectOK());
    EXPECT_EQ(model->red5ConnectError(), QStringLiteral("text:ConnectCommand_ErrorConnectingReject"));
    EXPECT_EQ(RootViewStack::lastRequested(), 3);
    // A rejection is not retried.
    clock.advance(6000);
    clock.advance(6000);
    QCoreApplication::processEvents();
    EXPECT_EQ(connectionsTo(kVideo).size(), 2);
}

TEST_F(ClassroomLinkFixture, FirstChatSuccessFillsAMissingCaptureSize)
{
    const QString store = QStringLiteral("settingLocalSO_test");
    model->setSettingLocalSOName(store);
    config.insert(QStringLiteral("defaultVideoModeWitdh"), QStringLiteral("320"));
    Value settings = Value::object();
    settings.set(QStringLiteral("videoModeWitdh"), QStringLiteral(""));
    settings.set(QStringLiteral("audioGain"), 50);
    ShareObjUtil::setLocalShareObj(store, settings);

    dispatch(ConnectEvent::CONNECT_EVENT);
    ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
    const double width = QvliveModelLocator::getDefaultVideoModeWidth(320);
    const double height = QvliveModelLocator::getDefaultVideoModeHeight(width);
    EXPECT_EQ(model->videoModeWitdh(), int(width));
    EXPECT_EQ(model->videoModeHeigth(), int(height));
    const Value stored = ShareObjUtil::getLocalShareObj(store);
    EXPECT_EQ(stored["videoModeWitdh"].toNumber(), width);
    EXPECT_EQ(stored["videoModeHeigth"].toNumber(), height);
    EXPECT_EQ(stored["audioGain"], Value(50));
}

namespace {

struct RecordingPublisher : LocalVideoPublisher {
    QStringList calls;
    bool runs = false;      // its stream publishes on the connection as it is
    bool open = true;       // the connection it publishes on is open
    void stopPublishStream() override { calls << QStringLiteral("stop"); }
    void publishStream() override { calls << QStringLiteral("publish"); }
    bool publishesOnConnection() const override { return runs; }
    bool connectionOpen() const override { return open; }
};

// The room's data as a server sends them on entry: the room in teaching mode.
void roomDataArrive()
{
    const Value data = wireRecord({{"room", wireRecord({{"id", QStringLiteral("42")}, {"roomMode", 0}})}});
    platform::events::EventDispatcher::instance().dispatchEvent(
        std::make_shared<BaseRed5Event>(LoadRoomDataHandlerEvent::LOAD_ROOM_DATA_HANDLEREVENT, data));
}

} // namespace

// The presenter, whose camera `publisher` publishes, on his way into the room: his connections
// come up one after the other; the room view is there from the start or comes later.
class PresenterPublishingTest : public ClassroomLinkFixture
{
protected:
    void TearDown() override
    {
        model->setUiRoom(nullptr);
        ClassroomLinkFixture::TearDown();
    }
    void enter(bool roomView)
    {
        model->currentUser()->setUserType(QStringLiteral("isServer"));
        LocalVideoPublisher::setCurrent(&publisher);
        if (roomView)
            model->setUiRoom(&room);
        dispatch(ConnectEvent::CONNECT_PUBLISH_VIDEO_EVENT);
        ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
    }

    RecordingPublisher publisher;
    QWidget room;
};

// In teaching mode nothing but the publish connection's wait for the room publishes the
// presenter's camera, and every player of it waits meanwhile: he publishes the moment the room
// is there, whichever comes last, the room's data or his publish connection back after a loss.
TEST_F(PresenterPublishingTest, HePublishesAsSoonAsTheRoomIsThereAndHisConnectionIsUp)
{
    ASSERT_NO_FATAL_FAILURE(enter(false));
    // The wait tick does nothing while the room view does not exist.
    clock.advance(2000);
    EXPECT_TRUE(publisher.calls.isEmpty());
    model->setUiRoom(&room);
    roomDataArrive();
    EXPECT_EQ(publisher.calls, QStringList{"publish"});
    // The wait is over: no further publishing.
    clock.advance(10000);
    EXPECT_EQ(publisher.calls, QStringList{"publish"});

    // His publish connection drops and comes back into the room that stayed.
    connectionsTo(kVideo).first()->drop();
    ASSERT_TRUE(waitUntil([&] { return !model->publishVideoConnectOK(); }));
    clock.advance(6000);
    ASSERT_TRUE(waitUntil([&] { return model->publishVideoConnectOK(); }));
    EXPECT_EQ(publisher.calls, (QStringList{"publish", "publish"}));
    EXPECT_FALSE(publisher.republishPending());
}

// A publish on a connection that is not open (the play connection, which his stream goes on
// with `rtmptVideoType` "0", not back yet) would fail for good: the wait goes on until it is.
TEST_F(PresenterPublishingTest, HeWaitsForTheConnectionHisStreamGoesOn)
{
    publisher.open = false;
    ASSERT_NO_FATAL_FAILURE(enter(true));
    roomDataArrive();
    clock.advance(2000);
    EXPECT_TRUE(publisher.calls.isEmpty());
    EXPECT_TRUE(model->waitPublishChatConnectOkTimer()->isActive());
    publisher.open = true;
    clock.advance(2000);
    EXPECT_EQ(publisher.calls, QStringList{"publish"});
    EXPECT_FALSE(model->waitPublishChatConnectOkTimer()->isActive());
}

// A stream published on the connection before the wait is over (the floor or a cell came on
// entry) runs on: publishing it again would start every player of it anew.
TEST_F(PresenterPublishingTest, AStreamRunningOnTheConnectionIsNotPublishedAgainOnceRoomAndChatAreUp)
{
    publisher.runs = true;
    ASSERT_NO_FATAL_FAILURE(enter(true));
    ASSERT_TRUE(model->waitPublishChatConnectOkTimer()->isActive());
    clock.advance(2000);
    EXPECT_FALSE(model->waitPublishChatConnectOkTimer()->isActive());
    clock.advance(10000);
    EXPECT_TRUE(publisher.calls.isEmpty());
    EXPECT_FALSE(publisher.republishPending());
}

TEST_F(ClassroomLinkFixture, LocalDisconnectRequestLeavesForTheErrorView)
{
    dispatch(ConnectEvent::CONNECT_EVENT);
    ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
    platform::events::EventDispatcher::instance().dispatchEvent(
        std::make_shared<DisconnectEvent>(DisconnectEvent::DISCONNECT_EVENT));
    EXPECT_EQ(model->red5NetConnection(), nullptr);
    EXPECT_FALSE(model->chatConnectOK());
    EXPECT_EQ(RootViewStack::lastRequested(), 5);
    EXPECT_TRUE(model->reconnectFlag());
}
