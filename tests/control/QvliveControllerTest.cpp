// The controller's table, row by row: the command each type runs, in registration order.
#include <gtest/gtest.h>

#include "command/ActionCommands.h"
#include "command/EditRoomCommand.h"
#include "command/DisconnectHandlerCommand.h"
#include "command/MessageCommand.h"
#include "command/handler/AutoMicHandlerCommand.h"
#include "command/handler/BufferHandlerCommand.h"
#include "command/handler/CallHandlerCommand.h"
#include "command/handler/ChangeLayoutHandlerCommand.h"
#include "command/handler/ChangeModeHandlerCommand.h"
#include "command/handler/ControlVideoHandlerCommand.h"
#include "command/handler/DibblingHandlerCommand.h"
#include "command/handler/DissolveHandlerCommand.h"
#include "command/handler/DragVideoHandlerCommand.h"
#include "command/handler/ForbidPrivateChatHandlerCommand.h"
#include "command/handler/HandwriteHandlerCommand.h"
#include "command/handler/HoldVideoHandlerCommand.h"
#include "command/handler/HoldVideosHandlerCommand.h"
#include "command/handler/HugVideoHandlerCommand.h"
#include "command/handler/HugVideosHandlerCommand.h"
#include "command/handler/KickHandlerCommand.h"
#include "command/handler/LeaveNotifyHanderCommand.h"
#include "command/handler/LimitDeviceHandlerCommand.h"
#include "command/handler/LimitManageHandlerCommand.h"
#include "command/handler/LimitMessageHandlerCommand.h"
#include "command/handler/ListenHandlerCommand.h"
#include "command/handler/LoadRoomDataHanderCommand.h"
#include "command/handler/LockHandlerCommand.h"
#include "command/handler/MessageHandlerCommand.h"
#include "command/handler/OnMicHandlerCommand.h"
#include "command/handler/OnlineNotifyHanderCommand.h"
#include "command/handler/PollingHandlerCommand.h"
#include "command/handler/PublishHandlerCommand.h"
#include "command/handler/QueueMicHandlerCommand.h"
#include "command/handler/RemoteSettingHandlerCommand.h"
#include "command/handler/RollcallHandlerCommand.h"
#include "command/handler/RoomEditHandlerCommand.h"
#include "command/handler/ScaleHandlerCommand.h"
#include "command/handler/ScreenCapHandlerCommand.h"
#include "command/handler/ShareFileHandlerCommand.h"
#include "command/handler/SynchHandlerCommand.h"
#include "command/handler/SynchOperateHandlerCommand.h"
#include "command/handler/VoteHandlerCommand.h"
#include "command/handler/WhiteBoardHandlerCommand.h"
#include "command/handler/WhiteBoardTabHandlerCommand.h"
#include "control/QvliveController.h"
#include "framework/ConnectFMSCommand.h"
#include "framework/ConnectSharedObjectCommand.h"
#include "platform/events/EventDispatcher.h"
#include "rpc/ConnectCommand.h"
#include "rpc/ConnectP2PCommand.h"
#include "rpc/ConnectPublishVideoCommand.h"
#include "rpc/ConnectVideoCommand.h"
#include "rpc/DisconnectCommand.h"

#include <QSet>

#include <typeinfo>

namespace {

// One expected row, held as plain string literals so the table below needs no construction at
// start-up. The order of the rows carries meaning: the first two belong to the base controller and
// are skipped when the classroom order is compared, so a new classroom row goes where the
// controller registers it and not simply at the end.
struct Row {
    // The key of the row, spelled with exact case. Types are unique across the table while
    // commands are not: changeLayoutEvent and changeVideosLayoutEvent both lead to
    // ChangeLayoutCommand.
    const char *type;
    // Must match the C++ class name letter for letter, because it is compared with the name the
    // KNOWN macro makes from the class itself. Spellings such as LeaveNotifyHanderCommand are
    // therefore kept as the class has them.
    const char *command;
};

// Written out from the classroom's type-to-command table, independently of the controller.
const Row kTable[] = {
    {"connectFMSEvent", "ConnectFMSCommand"},
    {"connectShareObjectEvent", "ConnectSharedObjectCommand"},
    {"connectP2PEvent", "ConnectP2PCommand"},
    {"connectEvent", "ConnectCommand"},
    {"connectPublishVideoEvent", "ConnectPublishVideoCommand"},
    {"connectVideoEvent", "ConnectVideoCommand"},
    {"onlineNotifyHandlerEvent", "OnlineNotifyHanderCommand"},
    {"loadRoomDataHandlerEvent", "LoadRoomDataHanderCommand"},
    {"messageEvent", "MessageCommand"},
    {"messageHandlerEvent", "MessageHandlerCommand"},
    {"synchEvent", "SynchCommand"},
    {"synchHandlerEvent", "SynchHandlerCommand"},
    {"synchOperateEvent", "SynchOperateCommand"},
    {"synchOperateHandlerEvent", "SynchOperateHandlerCommand"},
    {"changeModeEvent", "ChangeModeCommand"},
    {"changeModeHandlerEvent", "ChangeModeHandlerCommand"},
    {"changeLayoutEvent", "ChangeLayoutCommand"},
    {"changeLayoutHandlerEvent", "ChangeLayoutHandlerCommand"},
    {"changeVideosLayoutEvent", "ChangeLayoutCommand"},
    {"changeVideosLayoutHandlerEvent", "ChangeLayoutHandlerCommand"},
    {"screenCapEvent", "ScreenCapCommand"},
    {"screenCapHandlerEvent", "ScreenCapHandlerCommand"},
    {"photographScreenCapEvent", "ScreenCapCommand"},
    {"photographScreenCapHandlerEvent", "ScreenCapHandlerCommand"},
    {"saveScreenCapEvent", "ScreenCapCommand"},
    {"saveScreenCapHandlerEvent", "ScreenCapHandlerCommand"},
    {"errorScreenCapEvent", "ScreenCapCommand"},
    {"errorScreenCapHandlerEvent", "ScreenCapHandlerCommand"},
    {"handwriteEvent", "HandwriteCommand"},
    {"handwriteHandlerEvent", "HandwriteHandlerCommand"},
    {"photographHandwriteEvent", "HandwriteCommand"},
    {"photographHandwriteHandlerEvent", "HandwriteHandlerCommand"},
    {"saveHandwriteEvent", "HandwriteCommand"},
    {"saveHandwriteHandlerEvent", "HandwriteHandlerCommand"},
    {"errorHandwriteEvent", "HandwriteCommand"},
    {"errorHandwriteHandlerEvent", "HandwriteHandlerCommand"},
    {"autoMicEvent", "AutoMicCommand"},
    {"autoMicHandlerEvent", "AutoMicHandlerCommand"},
    {"queueMicEvent", "QueueMicCommand"},
    {"queueMicHandlerEvent", "QueueMicHandlerCommand"},
    {"onMicUpEvent", "OnMicCommand"},
    {"onMicDownEvent", "OnMicCommand"},
    {"onMicUpHandlerEvent", "OnMicHandlerCommand"},
    {"onMicDownHandlerEvent", "OnMicHandlerCommand"},
    {"limitVideoEvent", "LimitDeviceCommand"},
    {"limitVideoHandlerEvent", "LimitDeviceHandlerCommand"},
    {"limitAudioEvent", "LimitDeviceCommand"},
    {"limitAudioHandlerEvent", "LimitDeviceHandlerCommand"},
    {"limitAllVideoEvent", "LimitDeviceCommand"},
    {"limitAllVideoHandlerEvent", "LimitDeviceHandlerCommand"},
    {"limitAllAudioEvent", "LimitDeviceCommand"},
    {"limitAllAudioHandlerEvent", "LimitDeviceHandlerCommand"},
    {"publishVideoEvent", "PublishCommand"},
    {"publishVideoHandlerEvent", "PublishHandlerCommand"},
    {"publishAudioEvent", "PublishCommand"},
    {"publishAudioHandlerEvent", "PublishHandlerCommand"},
    {"limitManageEvent", "LimitManageCommand"},
    {"limitManageHandlerEvent", "LimitManageHandlerCommand"},
    {"limitMessageEvent", "LimitMessageCommand"},
    {"limitMessageHandlerEvent", "LimitMessageHandlerCommand"},
    {"limitAllMessageEvent", "LimitMessageCommand"},
    {"limitAllMessageHandlerEvent", "LimitMessageHandlerCommand"},
    {"hugUpVideoEvent", "HugVideoCommand"},
    {"hugUpVideoHandlerEvent", "HugVideoHandlerCommand"},
    {"hugDownVideoEvent", "HugVideoCommand"},
    {"hugDownVideoHandlerEvent", "HugVideoHandlerCommand"},
    {"hugVideosEvent", "HugVideosCommand"},
    {"hugVideosHandlerEvent", "HugVideosHandlerCommand"},
    {"holdUpVideoEvent", "HoldVideoCommand"},
    {"holdUpVideoHandlerEvent", "HoldVideoHandlerCommand"},
    {"holdDownVideoEvent", "HoldVideoCommand"},
    {"holdDownVideoHandlerEvent", "HoldVideoHandlerCommand"},
    {"holdVideosEvent", "HoldVideosCommand"},
    {"holdVideosHandlerEvent", "HoldVideosHandlerCommand"},
    {"remoteSettingEvent", "RemoteSettingCommand"},
    {"remoteSettingHandlerEvent", "RemoteSettingHandlerCommand"},
    {"dibblingEvent", "DibblingCommand"},
    {"dibblingHandlerEvent", "DibblingHandlerCommand"},
    {"kickEvent", "KickCommand"},
    {"kickHandlerEvent", "KickHandlerCommand"},
    {"lockEvent", "LockCommand"},
    {"lockHandlerEvent", "LockHandlerCommand"},
    {"dissolveEvent", "DissolveCommand"},
    {"dissolveHandlerEvent", "DissolveHandlerCommand"},
    {"callEvent", "CallCommand"},
    {"callHandlerEvent", "CallHandlerCommand"},
    {"sendCallEvent", "CallCommand"},
    {"sendCallHandlerEvent", "CallHandlerCommand"},
    {"forbidPrivateChatEvent", "ForbidPrivateChatCommand"},
    {"forbidPrivateChatHandlerEvent", "ForbidPrivateChatHandlerCommand"},
    {"uploadShareFileEvent", "ShareFileCommand"},
    {"addShareFileEvent", "ShareFileCommand"},
    {"removeShareFileEvent", "ShareFileCommand"},
    {"privateShareFileEvent", "ShareFileCommand"},
    {"publicShareFileEvent", "ShareFileCommand"},
    {"editShareFileEvent", "ShareFileCommand"},
    {"addCurrentShareFileEvent", "ShareFileCommand"},
    {"removeCurrentShareFileEvent", "ShareFileCommand"},
    {"addCurrentShareFileHandlerEvent", "ShareFileHandlerCommand"},
    {"removeCurrentShareFileHandlerEvent", "ShareFileHandlerCommand"},
    {"addShareFileHandlerEvent", "ShareFileHandlerCommand"},
    {"removeShareFileHandlerEvent", "ShareFileHandlerCommand"},
    {"privateShareFileHandlerEvent", "ShareFileHandlerCommand"},
    {"publicShareFileHandlerEvent", "ShareFileHandlerCommand"},
    {"editShareFileHandlerEvent", "ShareFileHandlerCommand"},
    {"addTabEvent", "WhiteBoardTabCommand"},
    {"deleteTabEvent", "WhiteBoardTabCommand"},
    {"selectTabEvent", "WhiteBoardTabCommand"},
    {"addTabHandlerEvent", "WhiteBoardTabHandlerCommand"},
    {"deleteTabHandlerEvent", "WhiteBoardTabHandlerCommand"},
    {"selectTabHandlerEvent", "WhiteBoardTabHandlerCommand"},
    {"whiteBoardShapeChangeHandlerEvent", "WhiteBoardHandlerCommand"},
    {"bufferEvent", "BufferCommand"},
    {"bufferHandlerEvent", "BufferHandlerCommand"},
    {"voteEvent", "VoteCommand"},
    {"voteHandlerEvent", "VoteHandlerCommand"},
    {"sendVoteEvent", "VoteCommand"},
    {"sendVoteHandlerEvent", "VoteHandlerCommand"},
    {"resultVoteEvent", "VoteCommand"},
    {"resultVoteHandlerEvent", "VoteHandlerCommand"},
    {"endVoteEvent", "VoteCommand"},
    {"endVoteHandlerEvent", "VoteHandlerCommand"},
    {"rollcallEvent", "RollcallCommand"},
    {"rollcallHandlerEvent", "RollcallHandlerCommand"},
    {"sendRollcallEvent", "RollcallCommand"},
    {"sendRollcallHandlerEvent", "RollcallHandlerCommand"},
    {"saveRollcallEvent", "RollcallCommand"},
    {"saveRollcallHandlerEvent", "RollcallHandlerCommand"},
    {"endRollcallEvent", "RollcallCommand"},
    {"endRollcallHandlerEvent", "RollcallHandlerCommand"},
    {"leaveNotifyHandlerEvent", "LeaveNotifyHanderCommand"},
    {"disconnectEvent", "DisconnectCommand"},
    {"disconnectHandlerEvent", "DisconnectHandlerCommand"},
    {"controlVideoEvent", "ControlVideoCommand"},
    {"controlVideoHandlerEvent", "ControlVideoHandlerCommand"},
    {"dragVideoEvent", "DragVideoCommand"},
    {"dragVideoHandlerEvent", "DragVideoHandlerCommand"},
    {"listenEvent", "ListenCommand"},
    {"listenHandlerEvent", "ListenHandlerCommand"},
    {"pollingEvent", "PollingCommand"},
    {"pollingHandlerEvent", "PollingHandlerCommand"},
    {"startPollingEvent", "PollingCommand"},
    {"startPollingHandlerEvent", "PollingHandlerCommand"},
    {"endPollingEvent", "PollingCommand"},
    {"endPollingHandlerEvent", "PollingHandlerCommand"},
    {"scaleEvent", "ScaleCommand"},
    {"scaleHandlerEvent", "ScaleHandlerCommand"},
    {"editRoomEvent", "EditRoomCommand"},
    {"editRoomHandlerEvent", "RoomEditHandlerCommand"},
    {"sysLockEvent", "SysLockCommand"},
    {"sysLockHandlerEvent", "RoomEditHandlerCommand"},
    {"monitorEvent", "MonitorCommand"},
    {"monitorHandlerEvent", "RoomEditHandlerCommand"},
};

// The name of the command class a command object is.
QString commandName(const platform::events::CommandPtr &command)
{
    // Checked before the typeid below, which dereferences the pointer. The text returned cannot be
    // a class name, so a type without a command shows up as a readable mismatch in the row's
    // expectation instead of ending the whole run.
    if (!command)
        return QStringLiteral("<none>");
    // Command has virtual functions, so typeid of the dereferenced pointer gives the class the
    // object was created as and not the pointer's declared type.
    const auto &actual = typeid(*command);
// Each use expands to one test that returns the class name as written, since #C turns the argument
// into text. The comparison is for the exact class: an object of a derived class does not match
// its base, so the order of the lines below makes no difference. typeid needs the complete class,
// which is why the header of every listed command is included above.
#define KNOWN(C) if (actual == typeid(C)) return QStringLiteral(#C);
    // A command class that is new to the table needs a line in this list too. Without one the
    // function falls through to the compiler's own type name at the end, which on many compilers
    // is mangled and then differs from the expected name even when the controller is right.
    KNOWN(AutoMicCommand)
    KNOWN(EditRoomCommand)
    KNOWN(SysLockCommand)
    KNOWN(MonitorCommand)
    KNOWN(RoomEditHandlerCommand)
    KNOWN(AutoMicHandlerCommand)
    KNOWN(ControlVideoHandlerCommand)
    KNOWN(DragVideoHandlerCommand)
    KNOWN(ForbidPrivateChatHandlerCommand)
    KNOWN(HoldVideoHandlerCommand)
    KNOWN(HoldVideosHandlerCommand)
    KNOWN(HugVideoHandlerCommand)
    KNOWN(HugVideosHandlerCommand)
    KNOWN(LimitDeviceHandlerCommand)
    KNOWN(LimitManageHandlerCommand)
    KNOWN(LimitMessageHandlerCommand)
    KNOWN(OnMicHandlerCommand)
    KNOWN(PublishHandlerCommand)
    KNOWN(QueueMicHandlerCommand)
    KNOWN(RemoteSettingHandlerCommand)
    KNOWN(BufferHandlerCommand)
    KNOWN(CallHandlerCommand)
    KNOWN(DibblingHandlerCommand)
    KNOWN(DissolveHandlerCommand)
    KNOWN(KickHandlerCommand)
    KNOWN(LeaveNotifyHanderCommand)
    KNOWN(ListenHandlerCommand)
    KNOWN(LoadRoomDataHanderCommand)
    KNOWN(LockHandlerCommand)
    KNOWN(MessageHandlerCommand)
    KNOWN(OnlineNotifyHanderCommand)
    KNOWN(ChangeLayoutHandlerCommand)
    KNOWN(ChangeModeHandlerCommand)
    KNOWN(HandwriteHandlerCommand)
    KNOWN(PollingHandlerCommand)
    KNOWN(RollcallHandlerCommand)
    KNOWN(ScaleHandlerCommand)
    KNOWN(ScreenCapHandlerCommand)
    KNOWN(ShareFileHandlerCommand)
    KNOWN(SynchHandlerCommand)
    KNOWN(SynchOperateHandlerCommand)
    KNOWN(VoteHandlerCommand)
    KNOWN(WhiteBoardHandlerCommand)
    KNOWN(WhiteBoardTabHandlerCommand)
    KNOWN(BufferCommand)
    KNOWN(CallCommand)
    KNOWN(ChangeLayoutCommand)
    KNOWN(ChangeModeCommand)
    KNOWN(ConnectCommand)
    KNOWN(ConnectFMSCommand)
    KNOWN(ConnectP2PCommand)
    KNOWN(ConnectPublishVideoCommand)
    KNOWN(ConnectSharedObjectCommand)
    KNOWN(ConnectVideoCommand)
    KNOWN(ControlVideoCommand)
    KNOWN(DibblingCommand)
    KNOWN(DisconnectCommand)
    KNOWN(DisconnectHandlerCommand)
    KNOWN(DissolveCommand)
    KNOWN(DragVideoCommand)
    KNOWN(ForbidPrivateChatCommand)
    KNOWN(HandwriteCommand)
    KNOWN(HoldVideoCommand)
    KNOWN(HoldVideosCommand)
    KNOWN(HugVideoCommand)
    KNOWN(HugVideosCommand)
    KNOWN(KickCommand)
    KNOWN(LimitDeviceCommand)
    KNOWN(LimitManageCommand)
    KNOWN(LimitMessageCommand)
    KNOWN(ListenCommand)
    KNOWN(LockCommand)
    KNOWN(MessageCommand)
    KNOWN(OnMicCommand)
    KNOWN(PollingCommand)
    KNOWN(PublishCommand)
    KNOWN(QueueMicCommand)
    KNOWN(RemoteSettingCommand)
    KNOWN(RollcallCommand)
    KNOWN(ScaleCommand)
    KNOWN(ScreenCapCommand)
    KNOWN(ShareFileCommand)
    KNOWN(SynchCommand)
    KNOWN(SynchOperateCommand)
    KNOWN(VoteCommand)
    KNOWN(WhiteBoardTabCommand)
#undef KNOWN
    return QString::fromLatin1(actual.name());
}

} // namespace

// Compares the controller with kTable in both directions. The loop finds rows the controller lacks
// or maps to another class, the sorted lists find types it registers beyond the table, and the
// last comparison finds rows that are all there but in another order.
TEST(QvliveControllerTable, EveryRowRunsItsCommand)
{
    // Declared before the controller that is built on it, so it is destroyed after it. Being
    // local, it carries no listeners from other tests, and what it reports below comes from this
    // controller alone.
    platform::events::EventDispatcher dispatcher;
    QvliveController controller(dispatcher);
    QStringList expectedTypes;
    for (const Row &row : kTable) {
        const QString type = QString::fromLatin1(row.type);
        expectedTypes << type;
        // The command is created but not executed, so no connection is opened and no room state is
        // needed. EXPECT rather than ASSERT lets the loop go on, and one run lists each row that
        // is wrong, with its type printed beside it.
        EXPECT_EQ(commandName(controller.createCommand(type)), QString::fromLatin1(row.command)) << row.type;
        // Creating a command by hand shows only that the row exists. This shows that the
        // controller also subscribed to the type, without which a dispatched event would never get
        // to the row.
        EXPECT_TRUE(dispatcher.hasEventListener(type)) << row.type;
    }
    // Guards the expectation itself: a row dropped from kTable and from the controller together
    // would pass the other checks. Adding or removing a row means changing this number as well.
    // The u suffix keeps the comparison between unsigned values.
    EXPECT_EQ(std::size(kTable), 153u);
    QStringList registered = controller.registeredTypes();
    // Both lists are sorted so that only their content counts here; the order is checked
    // separately below. Duplicates survive sorting, so a type listed twice on one side alone still
    // makes the lists differ.
    registered.sort();
    expectedTypes.sort();
    EXPECT_EQ(registered, expectedTypes);

    // The classroom rows keep the table's order after the base's two.
    QStringList order;
    // Reads the static table directly, without going through a controller instance, and leaves it
    // unsorted because the sequence is what is being tested.
    for (const auto &row : QvliveController::classroomTable())
        order << row.type;
    QStringList expectedOrder;
    // Starts at 2 to pass over connectFMSEvent and connectShareObjectEvent, the two rows of the
    // base. With 153 rows in all, 151 types are left, the first of them connectP2PEvent.
    for (std::size_t i = 2; i < std::size(kTable); ++i)
        expectedOrder << QString::fromLatin1(kTable[i].type);
    EXPECT_EQ(order, expectedOrder);
}

// The counterpart of the table test: a type that has no row must be unknown to the controller and
// must also find no listener in the dispatcher.
TEST(QvliveControllerTable, TypesWithoutARowReachNothing)
{
    platform::events::EventDispatcher dispatcher;
    QvliveController controller(dispatcher);
    // Several of these are near misses of real rows. uploadShareFileEvent has a row but its
    // handler form has none, whiteBoardShapeChangeEvent has only the handler form, and
    // AutoMicEvent differs from autoMicEvent in its first letter alone, so a lookup that ignored
    // case would fail here.
    const char *unrouted[] = {
        // Declared, never dispatched.
        "whiteBoardShapeChangeEvent", "prvSelectTabEvent", "faceEvent", "connectShareObjectSuccessEvent",
        // Converted from a notification nobody handles, and spellings that differ in case.
        "uploadShareFileHandlerEvent", "AutoMicEvent", "MessageEvent", "", "unknownEvent"};
    for (const char *type : unrouted) {
        // Asks the controller's own table, while the next check goes through the dispatcher. Both
        // are needed, as a listener could be left registered for a type that has no command.
        EXPECT_FALSE(controller.hasCommand(QString::fromLatin1(type))) << type;
        // The result is false when nothing took the event. That is meaningful only because the
        // dispatcher is local to this test, where no other part of the program can have added a
        // listener.
        EXPECT_FALSE(dispatcher.dispatchEvent(std::make_shared<platform::events::Event>(QString::fromLatin1(type))))
            << type;
    }
}

// Commands may keep state while they work, so two dispatches of one type must not share an object.
// The factory of a row has to build a command on each call and not hand out a stored one.
TEST(QvliveControllerTable, EachDispatchGetsANewCommand)
{
    platform::events::EventDispatcher dispatcher;
    QvliveController controller(dispatcher);
    // Both pointers are held until the end of the test. If the first command were released before
    // the second was made, the allocator could reuse its address and the comparison would fail
    // although the objects were different.
    const auto first = controller.createCommand(QStringLiteral("autoMicEvent"));
    const auto second = controller.createCommand(QStringLiteral("autoMicEvent"));
    // Two null pointers are equal, so without this check a missing row would be reported below as
    // a shared command.
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(commandName(first), QStringLiteral("AutoMicCommand"));
}

// The generic connection command is the connection's client object; the server's notifications
// it receives go on to the room's handlers under their handler type.
TEST(QvliveControllerTable, TheConnectionCommandPassesServerNotificationsOn)
{
    // This dispatcher only serves to build the controller. The notification is expected on the
    // shared instance taken below, which is where the command sends it.
    platform::events::EventDispatcher dispatcher;
    QvliveController controller(dispatcher);
    auto &notifications = platform::events::EventDispatcher::instance();
    QStringList seen;
    // Listens for a type that has no row in the table, so no room handler belongs to it and the
    // test sees the forwarding alone. The lambda records into a local list by reference, which
    // ties the listener's life to this test.
    const auto listener = notifications.addEventListener(
        QStringLiteral("probeHandlerEvent"), [&](const platform::events::EventPtr &e) { seen << e->type(); });
    // createCommand returns the general command type, while invoke belongs to the connection
    // command. The cast gives null if the row makes some other class, and the check below stops
    // the test before that pointer is used.
    const auto command = std::dynamic_pointer_cast<ConnectFMSCommand>(controller.createCommand(QStringLiteral("connectFMSEvent")));
    ASSERT_TRUE(command);
    platform::Value notification = platform::Value::object();
    // The server names the plain type and the command derives the handler type from it: probeEvent
    // goes in, and probeHandlerEvent is what listeners receive.
    notification.set(QStringLiteral("red5Type"), QStringLiteral("probeEvent"));
    platform::Value receipt;
    // Calls the command the way the connection would, with a method name and a list of arguments,
    // here a single one. The return value tells that the method was recognised, and the receipt is
    // filled in through the last parameter.
    EXPECT_TRUE(command->invoke(QStringLiteral("onRed5EventListener"), {notification}, receipt));
    // The shared dispatcher lives on after this test, and a listener left in it would write to a
    // list that no longer exists.
    notifications.removeEventListener(listener);
    // Compares the whole list, so a notification passed on twice fails as surely as one that is
    // lost.
    EXPECT_EQ(seen, QStringList{"probeHandlerEvent"});
    // The receipt began as a default value, so an object here was put there by the command as its
    // answer to the server.
    EXPECT_TRUE(receipt.isObject());
}

namespace {

// Makes addRow callable from the test through a using declaration and inherits the constructors,
// with no behaviour of its own. It derives from the base and not from QvliveController, so only
// the base's own rows are present when the test begins.
class ProbeController : public BaseController
{
public:
    using BaseController::BaseController;
    using BaseController::addRow;
};

} // namespace

// The first registration of a type wins. A later one must return false and leave the earlier
// factory in place, which is checked for a row added here and for one the base adds itself.
TEST(QvliveControllerTable, ASecondRegistrationOfATypeIsRefused)
{
    platform::events::EventDispatcher dispatcher;
    ProbeController controller(dispatcher);
    int runs = 0;
    // Counts into a variable owned by the test, because the command object is made for one
    // dispatch and cannot be asked about it afterwards.
    struct Probe : platform::events::Command {
        int *runs;
        explicit Probe(int *r) : runs(r) {}
        void execute(const platform::events::EventPtr &) override { ++*runs; }
    };
    EXPECT_TRUE(controller.addRow(QStringLiteral("probeEvent"), [&runs] { return std::make_shared<Probe>(&runs); }));
    // The refused factories return null on purpose. Had one of them replaced the original, the
    // dispatch below would have no Probe to run and the count would stay at 0.
    EXPECT_FALSE(controller.addRow(QStringLiteral("probeEvent"), [] { return nullptr; }));
    // This type was never added in the test, so the refusal shows that the base registers it
    // during construction and that derived controllers cannot take it over.
    EXPECT_FALSE(controller.addRow(QStringLiteral("connectFMSEvent"), [] { return nullptr; }));
    dispatcher.dispatchEvent(std::make_shared<platform::events::Event>(QStringLiteral("probeEvent")));
    // One run means that the first factory is still the one in use and that the refused attempt
    // did not subscribe the type a second time.
    EXPECT_EQ(runs, 1);
    // A command that is not null can only come from the base's own factory, as the refused one
    // would have given null.
    EXPECT_TRUE(controller.createCommand(QStringLiteral("connectFMSEvent")));
}
