/*
 * Ties the classroom's event types to the commands that answer them. The link is one static table
 * of type and factory pairs; constructing a controller walks that table and hands each pair to the
 * inherited addRow. No command is created or run by the registration itself: a row only holds the
 * means to make one, and a command comes into being when its factory is called. The table belongs
 * to the class and not to an instance, so it can be read without a controller, and controllers
 * made on different dispatchers register the same rows.
 */
#include "control/QvliveController.h"

#include "command/ActionCommands.h"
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
#include "command/handler/ScaleHandlerCommand.h"
#include "command/handler/ScreenCapHandlerCommand.h"
#include "command/handler/ShareFileHandlerCommand.h"
#include "command/handler/SynchHandlerCommand.h"
#include "command/handler/SynchOperateHandlerCommand.h"
#include "command/handler/VoteHandlerCommand.h"
#include "command/handler/WhiteBoardHandlerCommand.h"
#include "command/handler/WhiteBoardTabHandlerCommand.h"
#include "rpc/ConnectCommand.h"
#include "rpc/ConnectP2PCommand.h"
#include "rpc/ConnectPublishVideoCommand.h"
#include "rpc/ConnectVideoCommand.h"
#include "rpc/DisconnectCommand.h"

#include "event/AutoMicEvent.h"
#include "event/AutoMicHandlerEvent.h"
#include "event/BufferEvent.h"
#include "event/BufferHandlerEvent.h"
#include "event/CallEvent.h"
#include "event/CallHandlerEvent.h"
#include "event/ChangeLayoutEvent.h"
#include "event/ChangeLayoutHandlerEvent.h"
#include "event/ChangeModeEvent.h"
#include "event/ChangeModeHandlerEvent.h"
#include "event/ConnectEvent.h"
#include "event/ControlVideoEvent.h"
#include "event/ControlVideoHandlerEvent.h"
#include "event/DibblingEvent.h"
#include "event/DibblingHandlerEvent.h"
#include "event/DisconnectEvent.h"
#include "event/DisconnectHandlerEvent.h"
#include "event/DissolveEvent.h"
#include "event/DissolveHandlerEvent.h"
#include "event/DragVideoEvent.h"
#include "event/DragVideoHandlerEvent.h"
#include "event/ForbidPrivateChatEvent.h"
#include "event/ForbidPrivateChatHandlerEvent.h"
#include "event/HandwriteEvent.h"
#include "event/HandwriteHandlerEvent.h"
#include "event/HoldVideoEvent.h"
#include "event/HoldVideoHandlerEvent.h"
#include "event/HoldVideosEvent.h"
#include "event/HoldVideosHandlerEvent.h"
#include "event/HugVideoEvent.h"
#include "event/HugVideoHandlerEvent.h"
#include "event/HugVideosEvent.h"
#include "event/HugVideosHandlerEvent.h"
#include "event/KickEvent.h"
#include "event/KickHandlerEvent.h"
#include "event/LeaveNotifyHandlerEvent.h"
#include "event/LimitDeviceEvent.h"
#include "event/LimitDeviceHandlerEvent.h"
#include "event/LimitManageEvent.h"
#include "event/LimitManageHandlerEvent.h"
#include "event/LimitMessageEvent.h"
#include "event/LimitMessageHandlerEvent.h"
#include "event/ListenEvent.h"
#include "event/ListenHandlerEvent.h"
#include "event/LoadRoomDataHandlerEvent.h"
#include "event/LockEvent.h"
#include "event/LockHandlerEvent.h"
#include "event/MessageEvent.h"
#include "event/MessageHandlerEvent.h"
#include "event/OnMicEvent.h"
#include "event/OnMicHandlerEvent.h"
#include "event/OnlineNotifyHandlerEvent.h"
#include "event/PollingEvent.h"
#include "event/PollingHandlerEvent.h"
#include "event/PublishEvent.h"
#include "event/PublishHandlerEvent.h"
#include "event/QueueMicEvent.h"
#include "event/QueueMicHandlerEvent.h"
#include "event/RemoteSettingEvent.h"
#include "event/RemoteSettingHandlerEvent.h"
#include "event/RollcallEvent.h"
#include "event/RollcallHandlerEvent.h"
#include "event/ScaleEvent.h"
#include "event/ScaleHandlerEvent.h"
#include "event/ScreenCapEvent.h"
#include "event/ScreenCapHandlerEvent.h"
#include "event/ShareFileEvent.h"
#include "event/ShareFileHandlerEvent.h"
#include "event/SynchEvent.h"
#include "event/SynchHandlerEvent.h"
#include "event/SynchOperateEvent.h"
#include "event/SynchOperateHandlerEvent.h"
#include "event/VoteEvent.h"
#include "event/VoteHandlerEvent.h"
#include "event/WhiteBoardEvent.h"
#include "event/WhiteBoardTabEvent.h"
#include "event/WhiteBoardTabHandlerEvent.h"

namespace {

using Factory = platform::events::FrontController::Factory;

// Turns a command class into a Factory, so that a table row needs to name only the class. C must
// have a constructor that takes no arguments, and a shared pointer to it must convert to what
// Factory returns; a class that breaks either rule fails to compile at its row. C must also be a
// complete type, so a forward declaration is not enough and the command's header has to be
// included above. Two rows with the same class, such as the two for ChangeLayoutCommand, get
// separate Factory values that build the same kind of command.
template <typename C>
Factory make()
{
    // The command is made inside the lambda, not when make runs, so filling the table constructs
    // no commands. Each call returns a new object, so member data that one run leaves in its
    // command is not there for the next; whatever must outlast a run has to be kept elsewhere. The
    // lambda captures nothing, which means it can be copied with its row and called long after
    // make has returned. It also takes no arguments, so a command is not told at construction
    // which event type it was made for.
    return [] { return std::make_shared<C>(); };
}

} // namespace

// The dispatcher goes straight to the base, and this class keeps no copy of it. The base is fully
// constructed before the body starts, which the body relies on, since registration goes through
// the inherited addRow. Without an argument the shared dispatcher from the header's default is
// used; passing another one builds a controller with the same table on that dispatcher. The
// argument is a reference, so a dispatcher must always be given and null is no option. The
// constructor is explicit, so a dispatcher does not turn into a controller by implicit conversion.
QvliveController::QvliveController(platform::events::EventDispatcher &dispatcher) : BaseController(dispatcher)
{
    // When the constructor returns, the whole classroom table has been handed over, so the caller
    // has no separate registration step to remember or to put in order. This is the one place
    // where init is called, and it is private, which keeps it to a single pass for each
    // controller; a second call would hand over every row again. A call made during construction
    // runs this class's own init, so a class derived from this one could not replace the table by
    // declaring an init of its own.
    init();
}

// Event types that are variants of one action share a command class but still need a row each.
// Sharing files shows the pattern: eight client types make ShareFileCommand and seven notification
// types make ShareFileHandlerCommand, the upload type being the one without a notification row.
// Some rows stand alone: the connect types have no notification row, and the online, room data,
// leave and whiteboard shape change notifications have no client row. To add an action, include
// its event and command headers, then add a row for each type in both directions; a type that is
// left out compiles without complaint.
const QList<QvliveController::Row> &QvliveController::classroomTable()
{
    // Most actions bring two rows: the type the client sends and the type of the server's
    // notification for it. Types without a row ("editRoomEvent", "sysLockEvent",
    // "monitorEvent", ...) reach no command.
    static const QList<Row> table{
        {ConnectEvent::CONNECT_P2P_EVENT, make<ConnectP2PCommand>()},
        {ConnectEvent::CONNECT_EVENT, make<ConnectCommand>()},
        {ConnectEvent::CONNECT_PUBLISH_VIDEO_EVENT, make<ConnectPublishVideoCommand>()},
        {ConnectEvent::CONNECT_VIDEO_EVENT, make<ConnectVideoCommand>()},
        {OnlineNotifyHandlerEvent::ONLINE_NOTIFY_HANDLEREVENT, make<OnlineNotifyHanderCommand>()},
        {LoadRoomDataHandlerEvent::LOAD_ROOM_DATA_HANDLEREVENT, make<LoadRoomDataHanderCommand>()},
        {MessageEvent::MESSAGE_EVENT, make<MessageCommand>()},
        {MessageHandlerEvent::MESSAGE_HANDLEREVENT, make<MessageHandlerCommand>()},
        {SynchEvent::SYNCH_EVENT, make<SynchCommand>()},
        {SynchHandlerEvent::SYNCH_HANDLEREVENT, make<SynchHandlerCommand>()},
        {SynchOperateEvent::SYNCH_OPERATE_EVENT, make<SynchOperateCommand>()},
        {SynchOperateHandlerEvent::SYNCH_OPERATE_HANDLEREVENT, make<SynchOperateHandlerCommand>()},
        {ChangeModeEvent::CHANGE_MODE_EVENT, make<ChangeModeCommand>()},
        {ChangeModeHandlerEvent::CHANGE_MODE_HANDLEREVENT, make<ChangeModeHandlerCommand>()},
        {ChangeLayoutEvent::CHANGE_LAYOUT_EVENT, make<ChangeLayoutCommand>()},
        {ChangeLayoutHandlerEvent::CHANGE_LAYOUT_HANDLEREVENT, make<ChangeLayoutHandlerCommand>()},
        {ChangeLayoutEvent::CHANGE_VIDEOS_LAYOUT_EVENT, make<ChangeLayoutCommand>()},
        {ChangeLayoutHandlerEvent::CHANGE_VIDEOS_LAYOUT_HANDLEREVENT, make<ChangeLayoutHandlerCommand>()},
        {ScreenCapEvent::SCREENCAP_EVENT, make<ScreenCapCommand>()},
        {ScreenCapHandlerEvent::SCREENCAP_HANDLEREVENT, make<ScreenCapHandlerCommand>()},
        {ScreenCapEvent::PHOTOGRAPH_SCREENCAP_EVENT, make<ScreenCapCommand>()},
        {ScreenCapHandlerEvent::PHOTOGRAPH_SCREENCAP_HANDLEREVENT, make<ScreenCapHandlerCommand>()},
        {ScreenCapEvent::SAVE_SCREENCAP_EVENT, make<ScreenCapCommand>()},
        {ScreenCapHandlerEvent::SAVE_SCREENCAP_HANDLEREVENT, make<ScreenCapHandlerCommand>()},
        {ScreenCapEvent::ERROR_SCREENCAP_EVENT, make<ScreenCapCommand>()},
        {ScreenCapHandlerEvent::ERROR_SCREENCAP_HANDLEREVENT, make<ScreenCapHandlerCommand>()},
        {HandwriteEvent::HANDWRITE_EVENT, make<HandwriteCommand>()},
        {HandwriteHandlerEvent::HANDWRITE_HANDLEREVENT, make<HandwriteHandlerCommand>()},
        {HandwriteEvent::PHOTOGRAPH_HANDWRITE_EVENT, make<HandwriteCommand>()},
        {HandwriteHandlerEvent::PHOTOGRAPH_HANDWRITE_HANDLEREVENT, make<HandwriteHandlerCommand>()},
        {HandwriteEvent::SAVE_HANDWRITE_EVENT, make<HandwriteCommand>()},
        {HandwriteHandlerEvent::SAVE_HANDWRITE_HANDLEREVENT, make<HandwriteHandlerCommand>()},
        {HandwriteEvent::ERROR_HANDWRITE_EVENT, make<HandwriteCommand>()},
        {HandwriteHandlerEvent::ERROR_HANDWRITE_HANDLEREVENT, make<HandwriteHandlerCommand>()},
        {AutoMicEvent::Auto_MIC_EVENT, make<AutoMicCommand>()},
        {AutoMicHandlerEvent::AUTO_MIC_HANDLEREVENT, make<AutoMicHandlerCommand>()},
        {QueueMicEvent::QUEUE_MIC_EVENT, make<QueueMicCommand>()},
        {QueueMicHandlerEvent::QUEUE_MIC_HANDLEREVENT, make<QueueMicHandlerCommand>()},
        {OnMicEvent::ON_MIC_UP_EVENT, make<OnMicCommand>()},
        {OnMicEvent::ON_MIC_DOWN_EVENT, make<OnMicCommand>()},
        {OnMicHandlerEvent::ON_MIC_UP_HANDLEREVENT, make<OnMicHandlerCommand>()},
        {OnMicHandlerEvent::ON_MIC_DOWN_HANDLEREVENT, make<OnMicHandlerCommand>()},
        {LimitDeviceEvent::LIMIT_VIDEO_EVENT, make<LimitDeviceCommand>()},
        {LimitDeviceHandlerEvent::LIMIT_VIDEO_HANDLEREVENT, make<LimitDeviceHandlerCommand>()},
        {LimitDeviceEvent::LIMIT_AUDIO_EVENT, make<LimitDeviceCommand>()},
        {LimitDeviceHandlerEvent::LIMIT_AUDIO_HANDLEREVENT, make<LimitDeviceHandlerCommand>()},
        {LimitDeviceEvent::LIMIT_ALL_VIDEO_EVENT, make<LimitDeviceCommand>()},
        {LimitDeviceHandlerEvent::LIMIT_ALL_VIDEO_HANDLEREVENT, make<LimitDeviceHandlerCommand>()},
        {LimitDeviceEvent::LIMIT_ALL_AUDIO_EVENT, make<LimitDeviceCommand>()},
        {LimitDeviceHandlerEvent::LIMIT_ALL_AUDIO_HANDLEREVENT, make<LimitDeviceHandlerCommand>()},
        {PublishEvent::PUBLISH_VIDEO_EVENT, make<PublishCommand>()},
        {PublishHandlerEvent::PUBLISH_VIDEO_HANDLEREVENT, make<PublishHandlerCommand>()},
        {PublishEvent::PUBLISH_AUDIO_EVENT, make<PublishCommand>()},
        {PublishHandlerEvent::PUBLISH_AUDIO_HANDLEREVENT, make<PublishHandlerCommand>()},
        {LimitManageEvent::LIMIT_MANAGE_EVENT, make<LimitManageCommand>()},
        {LimitManageHandlerEvent::LIMIT_MANAGE_HANDLEREVENT, make<LimitManageHandlerCommand>()},
        {LimitMessageEvent::LIMIT_MESSAGE_EVENT, make<LimitMessageCommand>()},
        {LimitMessageHandlerEvent::LIMIT_MESSAGE_HANDLEREVENT, make<LimitMessageHandlerCommand>()},
        {LimitMessageEvent::LIMIT_ALL_MESSAGE_EVENT, make<LimitMessageCommand>()},
        {LimitMessageHandlerEvent::LIMIT_ALL_MESSAGE_HANDLEREVENT, make<LimitMessageHandlerCommand>()},
        {HugVideoEvent::HUG_UP_VIDEO_EVENT, make<HugVideoCommand>()},
        {HugVideoHandlerEvent::HUG_UP_VIDEO_HANDLEREVENT, make<HugVideoHandlerCommand>()},
        {HugVideoEvent::HUG_DOWN_VIDEO_EVENT, make<HugVideoCommand>()},
        {HugVideoHandlerEvent::HUG_DOWN_VIDEO_HANDLEREVENT, make<HugVideoHandlerCommand>()},
        {HugVideosEvent::HUG_VIDEOS_EVENT, make<HugVideosCommand>()},
        {HugVideosHandlerEvent::HUG_VIDEOS_HANDLEREVENT, make<HugVideosHandlerCommand>()},
        {HoldVideoEvent::HOLD_UP_VIDEO_EVENT, make<HoldVideoCommand>()},
        {HoldVideoHandlerEvent::HOLD_UP_VIDEO_HANDLEREVENT, make<HoldVideoHandlerCommand>()},
        {HoldVideoEvent::HOLD_DOWN_VIDEO_EVENT, make<HoldVideoCommand>()},
        {HoldVideoHandlerEvent::HOLD_DOWN_VIDEO_HANDLEREVENT, make<HoldVideoHandlerCommand>()},
        {HoldVideosEvent::HOLD_VIDEOS_EVENT, make<HoldVideosCommand>()},
        {HoldVideosHandlerEvent::HOLD_VIDEOS_HANDLEREVENT, make<HoldVideosHandlerCommand>()},
        {RemoteSettingEvent::REMOTE_SETTING_EVENT, make<RemoteSettingCommand>()},
        {RemoteSettingHandlerEvent::REMOTE_SETTING_HANDLEREVENT, make<RemoteSettingHandlerCommand>()},
        {DibblingEvent::DIBBLING_EVENT, make<DibblingCommand>()},
        {DibblingHandlerEvent::DIBBLING_HANDLEREVENT, make<DibblingHandlerCommand>()},
        {KickEvent::KICK_EVENT, make<KickCommand>()},
        {KickHandlerEvent::KICK_HANDLEREVENT, make<KickHandlerCommand>()},
        {LockEvent::LOCK_EVENT, make<LockCommand>()},
        {LockHandlerEvent::LOCK_HANDLEREVENT, make<LockHandlerCommand>()},
        {DissolveEvent::DISSOLVE_EVENT, make<DissolveCommand>()},
        {DissolveHandlerEvent::DISSOLVE_HANDLEREVENT, make<DissolveHandlerCommand>()},
        {CallEvent::CALL_EVENT, make<CallCommand>()},
        {CallHandlerEvent::CALL_HANDLEREVENT, make<CallHandlerCommand>()},
        {CallEvent::SEND_CALL_EVENT, make<CallCommand>()},
        {CallHandlerEvent::SEND_CALL_HANDLEREVENT, make<CallHandlerCommand>()},
        {ForbidPrivateChatEvent::FORBID_PRIVATE_CHAT_EVENT, make<ForbidPrivateChatCommand>()},
        {ForbidPrivateChatHandlerEvent::FORBID_PRIVATE_CHAT_HANDLEREVENT, make<ForbidPrivateChatHandlerCommand>()},
        {ShareFileEvent::SHARE_FILE_UPLOAD_EVENT, make<ShareFileCommand>()},
        {ShareFileEvent::SHARE_FILE_ADD_EVENT, make<ShareFileCommand>()},
        {ShareFileEvent::SHARE_FILE_REMOVE_EVENT, make<ShareFileCommand>()},
        {ShareFileEvent::SHARE_FILE_PRIVATE_EVENT, make<ShareFileCommand>()},
        {ShareFileEvent::SHARE_FILE_PUBLIC_EVENT, make<ShareFileCommand>()},
        {ShareFileEvent::SHARE_FILE_EDIT_EVENT, make<ShareFileCommand>()},
        {ShareFileEvent::SHARE_FILE_ADD_CURRENT_EVENT, make<ShareFileCommand>()},
        {ShareFileEvent::SHARE_FILE_REMOVE_CURRENT_EVENT, make<ShareFileCommand>()},
        {ShareFileHandlerEvent::SHARE_FILE_ADD_CURRENT_HANDLEREVENT, make<ShareFileHandlerCommand>()},
        {ShareFileHandlerEvent::SHARE_FILE_REMOVE_CURRENT_HANDLEREVENT, make<ShareFileHandlerCommand>()},
        {ShareFileHandlerEvent::SHARE_FILE_ADD_HANDLEREVENT, make<ShareFileHandlerCommand>()},
        {ShareFileHandlerEvent::SHARE_FILE_REMOVE_HANDLEREVENT, make<ShareFileHandlerCommand>()},
        {ShareFileHandlerEvent::SHARE_FILE_PRIVATE_HANDLEREVENT, make<ShareFileHandlerCommand>()},
        {ShareFileHandlerEvent::SHARE_FILE_PUBLIC_HANDLEREVENT, make<ShareFileHandlerCommand>()},
        {ShareFileHandlerEvent::SHARE_FILE_EDIT_HANDLEREVENT, make<ShareFileHandlerCommand>()},
        {WhiteBoardTabEvent::ADD_TAB_EVENT, make<WhiteBoardTabCommand>()},
        {WhiteBoardTabEvent::DELETE_TAB_EVENT, make<WhiteBoardTabCommand>()},
        {WhiteBoardTabEvent::SELECT_TAB_EVENT, make<WhiteBoardTabCommand>()},
        {WhiteBoardTabHandlerEvent::ADD_TAB_HANDEREVENT, make<WhiteBoardTabHandlerCommand>()},
        {WhiteBoardTabHandlerEvent::DELETE_TAB_HANDEREVENT, make<WhiteBoardTabHandlerCommand>()},
        {WhiteBoardTabHandlerEvent::SELECT_TAB_HANDEREVENT, make<WhiteBoardTabHandlerCommand>()},
        {WhiteBoardEvent::WHITEBOARD_SHAPECHANGE_HANDLEREVENT, make<WhiteBoardHandlerCommand>()},
        {BufferEvent::BUFFER_EVENT, make<BufferCommand>()},
        {BufferHandlerEvent::BUFFER_HANDLEREVENT, make<BufferHandlerCommand>()},
        {VoteEvent::VOTE_EVENT, make<VoteCommand>()},
        {VoteHandlerEvent::VOTE_HANDLEREVENT, make<VoteHandlerCommand>()},
        {VoteEvent::SEND_VOTE_EVENT, make<VoteCommand>()},
        {VoteHandlerEvent::SEND_VOTE_HANDLEREVENT, make<VoteHandlerCommand>()},
        {VoteEvent::RESULT_VOTE_EVENT, make<VoteCommand>()},
        {VoteHandlerEvent::RESULT_VOTE_HANDLEREVENT, make<VoteHandlerCommand>()},
        {VoteEvent::END_VOTE_EVENT, make<VoteCommand>()},
        {VoteHandlerEvent::END_VOTE_HANDLEREVENT, make<VoteHandlerCommand>()},
        {RollcallEvent::ROLLCALL_EVENT, make<RollcallCommand>()},
        {RollcallHandlerEvent::ROLLCALL_HANDLEREVENT, make<RollcallHandlerCommand>()},
        {RollcallEvent::SEND_ROLLCALL_EVENT, make<RollcallCommand>()},
        {RollcallHandlerEvent::SEND_ROLLCALL_HANDLEREVENT, make<RollcallHandlerCommand>()},
        {RollcallEvent::SAVE_ROLLCALL_EVENT, make<RollcallCommand>()},
        {RollcallHandlerEvent::SAVE_ROLLCALL_HANDLEREVENT, make<RollcallHandlerCommand>()},
        {RollcallEvent::END_ROLLCALL_EVENT, make<RollcallCommand>()},
        {RollcallHandlerEvent::END_ROLLCALL_HANDLEREVENT, make<RollcallHandlerCommand>()},
        {LeaveNotifyHandlerEvent::LEAVE_NOTIFY_HANDLEREVENT, make<LeaveNotifyHanderCommand>()},
        {DisconnectEvent::DISCONNECT_EVENT, make<DisconnectCommand>()},
        {DisconnectHandlerEvent::DISCONNECT_HANDLEREVENT, make<DisconnectHandlerCommand>()},
        {ControlVideoEvent::CONTROL_VIDEO_EVENT, make<ControlVideoCommand>()},
        {ControlVideoHandlerEvent::CONTROL_VIDEO_HANDLEREVENT, make<ControlVideoHandlerCommand>()},
        {DragVideoEvent::DRAG_VIDEO_EVENT, make<DragVideoCommand>()},
        {DragVideoHandlerEvent::DRAG_VIDEO_HANDLEREVENT, make<DragVideoHandlerCommand>()},
        {ListenEvent::LISTEN_EVENT, make<ListenCommand>()},
        {ListenHandlerEvent::LISTEN_HANDLEREVENT, make<ListenHandlerCommand>()},
        {PollingEvent::POLLING_EVENT, make<PollingCommand>()},
        {PollingHandlerEvent::POLLING_HANDLEREVENT, make<PollingHandlerCommand>()},
        {PollingEvent::START_POLLING_EVENT, make<PollingCommand>()},
        {PollingHandlerEvent::START_POLLING_HANDLEREVENT, make<PollingHandlerCommand>()},
        {PollingEvent::END_POLLING_EVENT, make<PollingCommand>()},
        {PollingHandlerEvent::END_POLLING_HANDLEREVENT, make<PollingHandlerCommand>()},
        {ScaleEvent::SCALE_EVENT, make<ScaleCommand>()},
        {ScaleHandlerEvent::SCALE_HANDLEREVENT, make<ScaleHandlerCommand>()},
    };
    // The reference is to a function-local static, so it stays valid after the return and no rows
    // are copied. The list is built on the first call, which is also when the event constants are
    // read, and later calls return the same list; the language guarantees that two threads calling
    // first at once still build it once. It is const, so a caller can walk or search the rows but
    // cannot add a type at run time: new rows belong in the initializer above.
    return table;
}

// Feeds the table to the base's registration one row at a time, in table order, so the order in
// which the rows are written is the order in which addRow sees them. There is no filter and no
// condition here: whatever stands in the table gets registered, whichever role the user has in the
// classroom. Any choice that depends on the user or the room therefore cannot be made at this
// point. No result is checked either, so this method does not report a row that was not accepted.
void QvliveController::init()
{
    // The first use of the table in a program builds it here, unless some other caller asked for
    // it earlier. The loop reads the list through a const reference, so neither the list nor its
    // rows are copied, and the rows stay in place for the whole walk because the table is static.
    // addRow gets the type and the factory as two arguments and not the Row itself, so a member
    // added to Row later would have no effect until it is passed on here as well.
    for (const Row &row : classroomTable())
        addRow(row.type, row.factory);
}
