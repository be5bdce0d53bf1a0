/*
 * Sends the model's requests to an HTTP server inside the test process and checks both what
 * arrives there and what the reply sets off: an event, an alert or a new current room. Requests
 * run asynchronously, so a test sets the reply first, makes the call and then waits for a visible
 * result before it reads requests or events. The remaining tests use no server: they hand user
 * records to the model directly, confirm a kick through the alert, and check the order in which a
 * camera switch is announced.
 */
#include "support/WaitUntil.h"
#include "model/roomlogic/RoomLogicFixture.h"
#include "support/TestDevices.h"

#include "LoopbackHttpServer.h"
#include "common/UIButton.h"
#include "event/ConnectEvent.h"
#include "event/DissolveEvent.h"
#include "event/EditRoomEvent.h"
#include "event/KickEvent.h"
#include "event/PublishEvent.h"
#include "framework/LocalVideoPublisher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QUrlQuery>

#include <pugixml.hpp>

namespace {

using testsupport::waitUntil;

// Returns an empty text while no alert is showing, so it can be polled from the start of a wait.
// The window is tested for null before its message is read.
QString alertText()
{
    return UIAlert::win() && UIAlert::isShowing() ? UIAlert::win()->message()->text() : QString();
}

class RoomRequestsTest : public RoomLogicTest
{
protected:
    void SetUp() override
    {
        // Has to come first, since the lines below configure the model and rely on the room and
        // user set up there.
        RoomLogicTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test waits for replies
        // from a server that never started.
        ASSERT_TRUE(web.listen());
        model->setHttpUrl(QString::fromLatin1(web.url("/app")));
        // The name of the form field that carries the requested operation; the tests read it back
        // as "action".
        model->setActionName(QStringLiteral("action"));
    }

    // Parses the body of a request, so it serves POST requests. The request must have arrived
    // already, because the index isn't checked here.
    QUrlQuery form(int index) const
    {
        return QUrlQuery(QString::fromUtf8(web.requests().at(index).body));
    }

    // Belongs to the single test, so request numbers start at 0 each time.
    LoopbackHttpServer web;
};

} // namespace

TEST_F(RoomRequestsTest, DissolveGoesAsAPostFormAndSendsTheEventWhenGranted)
{
    const auto dissolved = capture(DissolveEvent::DISSOLVE_EVENT);
    web.respond("/app", 200, "<root><result>Success</result><resultInfo>ok</resultInfo></root>");
    model->setEncodeChineseFlag(QStringLiteral("true"));
    model->httpDissolveProxy(1, QString::fromUtf8("下课 now"));
    // Fatal on a timeout because the lines below take the first request and the first event. Since
    // the event follows the reply, its arrival also means that the request is complete.
    ASSERT_TRUE(waitUntil([&] { return dissolved->size() == 1; }));

    const auto &request = web.requests().first();
    EXPECT_EQ(request.method, QByteArray("POST"));
    // The target is the path with its query. The password belongs in the body, away from the
    // address, where it would easily end up in logs.
    EXPECT_FALSE(request.target.contains("secret"));
    EXPECT_EQ(form(0).queryItemValue(QStringLiteral("action")), QStringLiteral("dissolveRoom"));
    EXPECT_EQ(form(0).queryItemValue(QStringLiteral("password")), QStringLiteral("secret"));
    EXPECT_EQ(form(0).queryItemValue(QStringLiteral("roomID")), QStringLiteral("42"));
    const auto event = std::static_pointer_cast<DissolveEvent>(dissolved->first());
    EXPECT_EQ(event->lock, 1);
    // The event carries the message as typed, although encoding was switched on for the request.
    EXPECT_EQ(event->msg, QString::fromUtf8("下课 now"));
}

TEST_F(RoomRequestsTest, RefusedDissolveShowsTheReasonAndSendsNothing)
{
    const auto dissolved = capture(DissolveEvent::DISSOLVE_EVENT);
    web.respond("/app", 200, "<root><result>Fail</result><resultInfo>wrong password</resultInfo></root>");
    model->httpDissolveProxy(1, QStringLiteral("bye"));
    // Waiting for the alert shows that the reply has been handled. Without it the empty event list
    // would prove nothing, as the event might still be on its way.
    ASSERT_TRUE(waitUntil([&] { return alertText() == QLatin1String("wrong password"); }));
    EXPECT_TRUE(dissolved->isEmpty());
}

TEST_F(RoomRequestsTest, DissolveAndRoomEditFailuresWithoutAReasonShowTheGeneralText)
{
    const auto dissolved = capture(DissolveEvent::DISSOLVE_EVENT);
    struct Case { int status; const char *body; bool dissolve; };
    // The first case pairs a success body with status 500: the HTTP status alone makes the request
    // fail, whatever the body says.
    const Case cases[] = {
        {500, "<root><result>Success</result></root>", true},   // HTTP error
        {200, "<html>Internal error</html>", true},              // no reply document
        {200, "<root><result>Fail</result></root>", false},      // refused without a reason
        {404, "", false},
    };
    for (const Case &c : cases) {
        // All cases expect the same text, so an alert left over from the one before would end the
        // wait at once and hide a missing alert.
        UIAlert::close();
        web.respond("/app", c.status, c.body);
        if (c.dissolve)
            model->httpDissolveProxy(1, QStringLiteral("bye"));
        else
            model->httpEditRoom(QStringLiteral("roomName"), QStringLiteral("x"));
        // Not fatal, so the other cases still run; the status and body name the one that failed.
        EXPECT_TRUE(waitUntil([&] { return alertText() == QLatin1String("<Public_RequestFault>"); }))
            << c.status << " " << c.body;
    }
    EXPECT_TRUE(dissolved->isEmpty());
}

TEST_F(RoomRequestsTest, RoomEditGoesAsAPostFormAndChangesNothingLocally)
{
    const auto edited = capture(EditRoomEvent::EDIT_ROOM_EVENT);
    room->setRoomName(QStringLiteral("Old"));
    web.respond("/app", 200, "<root><result>Success</result><resultInfo>saved</resultInfo></root>");
    model->httpEditRoom(QStringLiteral("roomName"), QStringLiteral("New & improved"));
    ASSERT_TRUE(waitUntil([&] { return edited->size() == 1; }));
    EXPECT_EQ(web.requests().first().method, QByteArray("POST"));
    EXPECT_EQ(form(0).queryItemValue(QStringLiteral("editType")), QStringLiteral("roomName"));
    // Decoded fully because the default form may leave the escaped "&" as %26, which would not
    // match the typed name.
    EXPECT_EQ(form(0).queryItemValue(QStringLiteral("editData"), QUrl::FullyDecoded), QStringLiteral("New & improved"));
    EXPECT_EQ(alertText(), QStringLiteral("saved"));
    // Success shows the server's text and sends the event, but the request itself leaves the room
    // object alone.
    EXPECT_EQ(room->roomName(), QStringLiteral("Old"));
}

TEST_F(RoomRequestsTest, EnterRoomMakesTheRoomAndStartsConnecting)
{
    const auto connects = capture(ConnectEvent::CONNECT_VIDEO_EVENT);
    model->setRtmptVideoType(QStringLiteral("1"));
    model->setCurrentPlatform(QStringLiteral("1"));
    config.insert(QStringLiteral("http_room"), QStringLiteral("http://web.example"));
    web.respond("/app", 200,
                "<root><result>Success</result><room><id>77</id><roomName>Lab</roomName>"
                "<fileServer>http://f.example/fserver/run/up</fileServer><roomPwd>1</roomPwd>"
                "<loginImageURL>/img/login.png</loginImageURL><listenFlag>1</listenFlag></room></root>");
    model->enterRoom(QStringLiteral("77"));
    ASSERT_TRUE(waitUntil([&] { return connects->size() == 1; }));
    EXPECT_EQ(web.requests().first().method, QByteArray("GET"));
    // Read from the model because entering replaces the room; the fixture's own pointer still
    // refers to room 42.
    const auto entered = model->currentRoom();
    EXPECT_EQ(entered->id(), QStringLiteral("77"));
    // The word run is taken out of the path and both slashes around it stay, hence the double
    // slash.
    EXPECT_EQ(entered->fileRootDir(), QStringLiteral("http://f.example/fserver//up"));
    // The reply says 1, yet a newly entered room starts with 0. The listening time of 30 and the
    // scale of -1 are also starting values, since the reply doesn't mention them.
    EXPECT_EQ(entered->listenFlag(), 0);
    EXPECT_EQ(entered->listenTime(), 30);
    EXPECT_EQ(entered->wbScale(), -1);
    // An image address that begins with a slash is completed with the configured http_room
    // address.
    EXPECT_EQ(entered->loginImageURL(), QStringLiteral("http://web.example/img/login.png"));
    EXPECT_EQ(model->roomPwd(), 1);
}

TEST_F(RoomRequestsTest, EnterRoomFailureShowsTheLoadError)
{
    web.respond("/app", 200, "<root><result>Fail</result><resultInfo>no such room</resultInfo></root>");
    model->enterRoom(QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return alertText() == QLatin1String("no such room"); }));
    // A refused entry leaves the previous room in place.
    EXPECT_EQ(model->currentRoom()->id(), QStringLiteral("42"));
}

TEST_F(RoomLogicTest, LoginReplyBecomesTheCurrentUser)
{
    struct Case { const char *type; const char *roomAdmin; QString expectedType; double expectedAdmin; };
    // Administrators and server users get the room right even when the reply says 0, while a plain
    // user gets it from the reply. An unknown type such as "other" is treated as a plain user
    // without it.
    for (const Case &c : {Case{"isAdmin", "0", QStringLiteral("isAdmin"), 1}, Case{"isServer", "0", QStringLiteral("isServer"), 1},
                          Case{"isUser", "1", QStringLiteral("isUser"), 1}, Case{"other", "0", QStringLiteral("isUser"), 0}}) {
        // The node given to initializeUser is a view into this document, which therefore has to
        // outlive the call.
        pugi::xml_document reply;
        const std::string xml = std::string("<user><id>7</id><account>ann</account><userType>") + c.type
                                + "</userType><roomAdmin>" + c.roomAdmin + "</roomAdmin><visitor>1</visitor></user>";
        ASSERT_TRUE(reply.load_string(xml.c_str()));
        model->initializeUser(reply.child("user"));
        const auto user = model->currentUser();
        EXPECT_EQ(user->userType(), c.expectedType) << c.type;
        EXPECT_EQ(user->roomAdmin(), c.expectedAdmin) << c.type;
        EXPECT_EQ(user->purviewFlag(), c.expectedAdmin) << c.type;
        EXPECT_EQ(user->visitor(), 1);
        EXPECT_EQ(user->micNO(), 999999999);
        EXPECT_EQ(user->version(), QStringLiteral("1.0"));
        // The unique code is built from the video id with more text behind it, so just its
        // beginning can be compared.
        EXPECT_TRUE(user->uniqueCode().startsWith(user->videoID()));
    }
    EXPECT_EQ(model->uniqueCodeDateFormat(), QStringLiteral("YYYYMMDDJJNNSS"));
    EXPECT_TRUE(model->isTaskTickRunning());
}

// The user record sent with the connection says whether the machine has a camera and a
// microphone, from the device lists (a browser page on Linux says neither).
TEST_F(RoomLogicTest, TheUserRecordSaysWhichDevicesTheMachineHas)
{
    // Has to exist before initializeUser runs, because the device lists are read at that point.
    TestDevices devices;
    pugi::xml_document reply;
    ASSERT_TRUE(reply.load_string("<user><id>7</id><userType>isUser</userType></user>"));
    struct Case { QStringList cameras, microphones; double hasCamera, hasMic; };
    // The record holds yes or no, not a number of devices: two microphones still give 1, and an
    // empty list gives 0.
    for (const Case &c : {Case{{"cam"}, {"m0", "m1"}, 1, 1}, Case{{}, {"m0"}, 0, 1}, Case{{"cam"}, {}, 1, 0}, Case{{}, {}, 0, 0}}) {
        devices.set(c.cameras, c.microphones);
        // Not the browser page, so the device lists decide the result.
        model->setCurrentPlatform(QStringLiteral("1"));
        model->initializeUser(reply.child("user"));
        EXPECT_EQ(model->currentUser()->hasCamera(), c.hasCamera) << c.cameras.join(',').toStdString();
        EXPECT_EQ(model->currentUser()->hasMic(), c.hasMic) << c.microphones.join(',').toStdString();
    }
}

TEST_F(RoomLogicTest, KickHandleAsksFirst)
{
    const auto kicks = capture(KickEvent::KICK_EVENT);
    // The event names the type of the user who kicks, so it is set to a value other than the
    // fixture's "isUser".
    self->setUserType(QStringLiteral("isServer"));
    model->kickHandle(QStringLiteral("u9"));
    // Asking to kick opens a question and sends nothing yet. Confirming it sends the event
    // directly, so no wait is needed after ok.
    EXPECT_TRUE(kicks->isEmpty());
    UIAlert::ok();
    ASSERT_EQ(kicks->size(), 1);
    const auto kick = std::static_pointer_cast<KickEvent>(kicks->first());
    EXPECT_EQ(kick->operatorType, QStringLiteral("isServer"));
    EXPECT_EQ(kick->userID, QStringLiteral("u9"));
}

// Each web request lists its variables in one fixed order, the random value last.
TEST_F(RoomRequestsTest, RequestVariablesComeInTheirOrderWithTheRandomValueLast)
{
    // Reads the variable names from wherever the method puts them: behind the "?" of a GET target
    // or in the body of a POST. The pairs keep their order, which a lookup by name could not show.
    const auto names = [this](int index) {
        const auto &request = web.requests().at(index);
        const QByteArray target = request.target;
        const QString query = request.method == "GET" ? QString::fromUtf8(target.mid(target.indexOf('?') + 1))
                                                      : QString::fromUtf8(request.body);
        QStringList out;
        for (const auto &item : QUrlQuery(query).queryItems())
            out << item.first;
        return out;
    };
    // A refusal is enough, since the requests are recorded whatever the answer is, and it keeps
    // room 42 and its user in place for all three calls.
    web.respond("/app", 200, "<root><result>Fail</result></root>");
    model->enterRoom(QStringLiteral("42"));
    // Waiting for the count before the next call ties each index to its call; sent together, the
    // requests could arrive in another order.
    ASSERT_TRUE(waitUntil([&] { return web.requests().size() == 1; }));
    EXPECT_EQ(names(0), QStringList({"action", "lang", "roomID", "userParameter", "rnd"}));
    model->httpDissolveProxy(1, QStringLiteral("bye"));
    ASSERT_TRUE(waitUntil([&] { return web.requests().size() == 2; }));
    EXPECT_EQ(names(1), QStringList({"action", "lang", "roomID", "userID", "account", "password", "msg", "rnd"}));
    model->httpEditRoom(QStringLiteral("roomName"), QStringLiteral("x"));
    ASSERT_TRUE(waitUntil([&] { return web.requests().size() == 3; }));
    EXPECT_EQ(names(2),
              QStringList({"action", "lang", "roomID", "userID", "account", "password", "editType", "editData", "rnd"}));
}

// The own camera's switch reaches the room before the publisher takes the camera out or puts it
// back: the server holds back the pictures of a camera its room lists as off, so a key frame
// sent before the room's word that the camera is on again would be lost.
TEST_F(RoomRequestsTest, TheOwnCameraSwitchGoesToTheRoomBeforeThePublisherFollowsIt)
{
    const auto announced = capture(PublishEvent::PUBLISH_VIDEO_EVENT);
    // Stands in for the publisher and makes itself the current one for as long as it lives. It is
    // declared after the event list it refers to, so it is destroyed first.
    struct Publisher : LocalVideoPublisher
    {
        explicit Publisher(const QList<platform::events::EventPtr> &seen) : seen(seen) { setCurrent(this); }
        ~Publisher() override { setCurrent(nullptr); }
        void stopPublishStream() override {}
        void publishStream() override {}
        // Notes how many events had been captured at the moment the publisher was told of the
        // switch, which makes the order of the two visible.
        void followDeviceSwitch() override { announcedBefore.append(int(seen.size())); }
        const QList<platform::events::EventPtr> &seen;
        QList<int> announcedBefore;
    } publisher(*announced);
    self->setUserType(QStringLiteral("isServer"));     // publishes in teaching mode
    // Called twice to switch the camera off and on again.
    model->setPublishVideo();
    model->setPublishVideo();
    // Each announcement was already captured when its call to the publisher came. With the order
    // reversed the numbers would be 0 and 1.
    EXPECT_EQ(publisher.announcedBefore, (QList<int>{1, 2}));
    EXPECT_EQ(self->publishVideoFlag(), 0);
}
