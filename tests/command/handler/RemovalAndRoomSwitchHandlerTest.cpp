/*
 * Runs the handlers for removal, dissolution, lock, listening, buffer, call and on-demand
 * notifications against the shared room fixture. A test builds a record, hands it to runHandler
 * with the event name, then checks the state the command left in the model, the room, the chat
 * lines and the requested view. The client's own user is u1, so that id in a removal means the
 * client itself. Several results sit behind static accessors, such as the alert, the listening
 * window and the last requested view, so some tests close, delete or reset them before going on.
 */
#include "command/handler/HandlerTestSupport.h"

#include "command/handler/BufferHandlerCommand.h"
#include "command/handler/CallHandlerCommand.h"
#include "command/handler/DibblingHandlerCommand.h"
#include "command/handler/DissolveHandlerCommand.h"
#include "command/handler/KickHandlerCommand.h"
#include "command/handler/ListenHandlerCommand.h"
#include "command/handler/LockHandlerCommand.h"
#include "common/ShareObjUtil.h"
#include "common/UIAlert.h"
#include "platform/net/NetConnection.h"
#include "video/UIVideo.h"
#include "video/VideoView.h"
#include "view/listen/UIListeningWin.h"
#include "view/right/UIRight.h"

#include <QDir>
#include <QLabel>
#include <QFileInfo>

namespace {

// Lines past the first one the test did not look at.
QString lastLine(const QStringList &lines)
{
    // An empty list gives an empty string, so a missing notice fails the caller's startsWith check
    // instead of calling last() on an empty list.
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace

TEST_F(RoomLogicTest, OwnRemovalLocksOutAndStopsReconnectingBeforeDisconnecting)
{
    auto connection = std::make_shared<platform::net::NetConnection>();
    model->setRed5NetConnection(connection);
    // Starts as true, the opposite of the expected value, so the test also fails if the connection
    // is never cleared.
    bool reconnectAtDisconnect = true;
    platform::Value lockOutAtDisconnect;
    QObject::connect(model, &platform::binding::ObservableObject::propertyChange, &listenerContext,
                     [&](const platform::binding::PropertyChangeEvent &event) {
                         // Takes its snapshot at the moment the connection becomes null. Checks
                         // made after the command returns could not tell whether the reconnect
                         // flag and the lock-out record were set before or after the disconnect.
                         if (event.property == QLatin1String("red5NetConnection") && !model->red5NetConnection()) {
                             reconnectAtDisconnect = model->reconnectFlag();
                             lockOutAtDisconnect = ShareObjUtil::getLocalShareObj(model->kickLocalSOName());
                         }
                     });

    runHandler<KickHandlerCommand>(QStringLiteral("kickHandlerEvent"),
                                   record({{"operatorType", QStringLiteral("isServer")}, {"userID", QStringLiteral("u1")}}));

    EXPECT_FALSE(model->red5NetConnection());
    EXPECT_FALSE(reconnectAtDisconnect);
    EXPECT_EQ(lockOutAtDisconnect.get(QStringLiteral("userID")).toString(), QStringLiteral("u1"));
    // The stored time is compared exactly, which works only while the test clock stands still
    // between the command and this line.
    EXPECT_EQ(lockOutAtDisconnect.get(QStringLiteral("time")).toNumber(), double(clock.currentTimeMs()));
    EXPECT_EQ(model->kickLocalSOName(), QStringLiteral("kickLocalSO-school.example-42"));
    EXPECT_EQ(model->red5ConnectError(), QStringLiteral("removed by <Public_ServerTitle>"));
    EXPECT_EQ(RootViewStack::lastRequested(), 5);
    EXPECT_EQ(pageCalls, QStringList{QStringLiteral("closePage:")});
}

TEST_F(RoomLogicTest, AnothersRemovalOnlyDropsThatUser)
{
    model->userList()->append(userRecord(QStringLiteral("u2"), QStringLiteral("c2")));
    model->userList()->append(userRecord(QStringLiteral("u3"), QStringLiteral("c3")));
    // An empty id must match nobody, above all not the client itself. The reconnect flag, the
    // lock-out record and the requested view checked below would show it being taken for the own
    // removal.
    runHandler<KickHandlerCommand>(QStringLiteral("kickHandlerEvent"), record({{"userID", QStringLiteral("")}}));
    runHandler<KickHandlerCommand>(QStringLiteral("kickHandlerEvent"), record({{"userID", QStringLiteral("u2")}}));
    EXPECT_EQ(listedConnections(model->userList()), QStringList{QStringLiteral("u3/c3")});
    EXPECT_TRUE(model->reconnectFlag());
    EXPECT_FALSE(ShareObjUtil::getLocalShareObj(model->kickLocalSOName()).isObject());
    // In these tests -1 stands for no view having been requested.
    EXPECT_EQ(RootViewStack::lastRequested(), -1);
}

TEST_F(RoomLogicTest, DissolutionEndsEveryStayButAnAdministrators)
{
    self->setUserType(QStringLiteral("isAdmin"));
    runHandler<DissolveHandlerCommand>(QStringLiteral("dissolveHandlerEvent"), record({{"lock", 1}, {"msg", QStringLiteral("bye")}}));
    EXPECT_TRUE(model->reconnectFlag());
    // The room takes the lock value although the administrator is not sent away.
    EXPECT_EQ(room->lock(), 1);
    EXPECT_EQ(RootViewStack::lastRequested(), -1);
    // The administrator stays in the emptied room and is told why it emptied.
    ASSERT_EQ(chat->lineCount(), 1);
    EXPECT_TRUE(chatLines().first().startsWith(QStringLiteral("<Public_System><DissolveHandlerCommand_Dissolved> (")));
    ASSERT_TRUE(UIAlert::isShowing());
    EXPECT_EQ(UIAlert::win()->message()->text(), QStringLiteral("<DissolveHandlerCommand_Dissolved>"));
    // The alert is reached through static calls, so it is closed here before the next dissolve
    // notifications run.
    UIAlert::close();

    self->setUserType(QStringLiteral("isUser"));
    // Lock 0 opens the room again: it ends nobody's stay, not even an ordinary user's, and only
    // the room's lock value follows.
    runHandler<DissolveHandlerCommand>(QStringLiteral("dissolveHandlerEvent"), record({{"lock", 0}, {"msg", QStringLiteral("back")}}));
    EXPECT_TRUE(model->reconnectFlag());
    EXPECT_EQ(room->lock(), 0);

    // Everybody else hears that the room was dissolved, then the administrator's message.
    for (const auto &[msg, reason] : {std::pair{"bye", "<DissolveHandlerCommand_RoomDissolved>\nbye"},
                                      std::pair{"", "<DissolveHandlerCommand_RoomDissolved>"}}) {
        SCOPED_TRACE(msg);
        // The first pass leaves the flag false and view 5 requested. Without resetting both, the
        // second pass could succeed on these leftovers.
        model->setReconnectFlag(true);
        RootViewStack::resetLastRequested();
        runHandler<DissolveHandlerCommand>(QStringLiteral("dissolveHandlerEvent"), record({{"lock", 1}, {"msg", QString::fromLatin1(msg)}}));
        EXPECT_FALSE(model->reconnectFlag());
        // With "bye" the reason is the dissolved text, a line break and "bye". With an empty
        // message it is the dissolved text alone, with no trailing line break.
        EXPECT_EQ(model->red5ConnectError(), QString::fromLatin1(reason));
        EXPECT_TRUE(model->red5ConnectNotice());
        EXPECT_EQ(RootViewStack::lastRequested(), 5);
        EXPECT_EQ(room->lock(), 1);
    }
}

TEST_F(RoomLogicTest, LockChangePostsOneNotice)
{
    runHandler<LockHandlerCommand>(QStringLiteral("lockHandlerEvent"), record({{"operatorType", QStringLiteral("isUser")}, {"lock", 1}}));
    EXPECT_EQ(room->lock(), 1);
    ASSERT_EQ(chat->lineCount(), 1);
    // The operator type picks the title: isUser is announced as manager here, isAdmin as
    // administrator below. The compared prefix stops at the opening parenthesis, so what follows
    // it is not checked.
    EXPECT_TRUE(chatLines().first().startsWith(QStringLiteral("<Public_System><Public_ManagerTitle><LockHandlerCommand_Lock> (")));
    runHandler<LockHandlerCommand>(QStringLiteral("lockHandlerEvent"), record({{"operatorType", QStringLiteral("isAdmin")}, {"lock", 0}}));
    EXPECT_TRUE(lastLine(chatLines()).startsWith(QStringLiteral("<Public_System><Public_AdminTitle><LockHandlerCommand_Unlock> (")));
}

TEST_F(RoomLogicTest, ListeningSwitchReachesListenersAsTheirWindow)
{
    self->setVisitor(1);
    const platform::Value on = record({{"operatorType", QStringLiteral("isServer")}, {"listenFlag", 1}, {"listenTime", 25}});
    runHandler<ListenHandlerCommand>(QStringLiteral("listenHandlerEvent"), on);
    ASSERT_TRUE(UIListeningWin::win());
    // Qt's isHidden() is true only for a widget that is explicitly hidden, so this also accepts a
    // window that has been shown but cannot appear on screen.
    EXPECT_TRUE(UIListeningWin::win()->isVisibleTo(nullptr) || !UIListeningWin::win()->isHidden());
    EXPECT_EQ(UIListeningWin::win()->listenTime(), 25);
    EXPECT_TRUE(chatLines().first().startsWith(QStringLiteral("<Public_System><Public_ServerTitle> switched: <ListenHandlerCommand_OpenListen>")));
    // Repeating the same switch must not post a second notice, so the line count stays at 1.
    runHandler<ListenHandlerCommand>(QStringLiteral("listenHandlerEvent"), on);
    EXPECT_EQ(chat->lineCount(), 1);
    runHandler<ListenHandlerCommand>(QStringLiteral("listenHandlerEvent"), record({{"listenFlag", 0}}));
    // Switching off hides the window but does not destroy it, and leaves the reconnect flag alone.
    // That is why the test deletes the window itself at the end.
    EXPECT_TRUE(UIListeningWin::win()->isHidden());
    EXPECT_TRUE(model->reconnectFlag());
    delete UIListeningWin::win();
}

TEST_F(RoomLogicTest, BufferTimeReachesThePresentersVideoInTeachingMode)
{
    // The panel has to exist before the next line, which points the model back at the fixture's
    // chat.
    UIRight right;
    model->setUiMessage(chat.get());     // the panel's own chat would take the lines
    runHandler<BufferHandlerCommand>(QStringLiteral("bufferHandlerEvent"), record({{"operatorType", QStringLiteral("isServer")}, {"bufferTime", 20}}));
    EXPECT_EQ(room->bufferTime(), 20);
    EXPECT_EQ(model->bufferTime(), 20);
    // The notification counts in tenths of a second: 20 stays 20 in the room and the model, but
    // becomes 2 seconds in the video and in the notice.
    EXPECT_DOUBLE_EQ(right.serverVideoView()->minVideo()->bufferTime(), 2);
    EXPECT_TRUE(chatLines().first().startsWith(QStringLiteral("<Public_System><Public_ServerTitle> buffer 2s (")));

    room->setRoomMode(1);
    runHandler<BufferHandlerCommand>(QStringLiteral("bufferHandlerEvent"), record({{"bufferTime", 30}}));
    EXPECT_EQ(model->bufferTime(), 30);
    // In room mode 1 the model still takes 30, but the panel's video keeps its 2 seconds instead
    // of going to 3, and no further line is posted.
    EXPECT_DOUBLE_EQ(right.serverVideoView()->minVideo()->bufferTime(), 2);
    EXPECT_EQ(chat->lineCount(), 1);
}

TEST_F(RoomLogicTest, CallsAndOnDemandSwitchesPostNotices)
{
    // The room already has the flag that the notification brings, and the notice is expected all
    // the same.
    room->setCallFlag(1);
    runHandler<CallHandlerCommand>(QStringLiteral("callHandlerEvent"), record({{"operatorType", QStringLiteral("isServer")}, {"callFlag", 1}}));
    EXPECT_TRUE(lastLine(chatLines()).startsWith(QStringLiteral("<Public_System><Public_ServerTitle><CallHandlerCommand_OpenCall>")));
    runHandler<DibblingHandlerCommand>(QStringLiteral("dibblingHandlerEvent"), record({{"operatorType", QStringLiteral("isServer")}, {"dibbling", 0}}));
    EXPECT_TRUE(lastLine(chatLines()).startsWith(QStringLiteral("<Public_System><Public_ServerTitle><DibblingHandlerCommand_CloseDibbling>")));

    model->setCallRingUrl(QStringLiteral("http://web.example/call.mp3"));
    const platform::Value call = record({{"callID", QStringLiteral("u5")}, {"sendName", QStringLiteral("Tom")}});
    runHandler<CallHandlerCommand>(QStringLiteral("sendCallHandlerEvent"), call);
    // Nobody is set as sharing the screen yet, so the call to u5 must not ring. The same record
    // rings below once u5 is the current sharer.
    EXPECT_TRUE(rings.isEmpty());
    auto sharer = std::make_shared<User>();
    sharer->setId(QStringLiteral("u5"));
    model->setCurrentShareScreenUser(sharer);
    runHandler<CallHandlerCommand>(QStringLiteral("sendCallHandlerEvent"), call);
    EXPECT_EQ(rings, QStringList{QStringLiteral("http://web.example/call.mp3*1")});
    EXPECT_TRUE(lastLine(chatLines()).startsWith(QStringLiteral("<Public_System>Tom is calling")));
}

TEST_F(RoomLogicTest, LockOutRecordOfAnOddRoomNumberStaysInTheStoreFolder)
{
    model->setRoomID(QStringLiteral("../../outside"));
    runHandler<KickHandlerCommand>(QStringLiteral("kickHandlerEvent"), record({{"userID", QStringLiteral("u1")}}));
    // The record is read back by the same name that it was written under, so a room number with
    // path separators has to lead both to the same place.
    EXPECT_EQ(ShareObjUtil::getLocalShareObj(model->kickLocalSOName()).get(QStringLiteral("userID")).toString(), QStringLiteral("u1"));
    QDir parent(dir.path());
    ASSERT_TRUE(parent.cdUp());
    EXPECT_FALSE(QFileInfo::exists(parent.filePath(QStringLiteral("outside"))));
    // Asks for a file directly in the store folder, so the record has to be kept there and not
    // merely be absent outside.
    EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}
