// Every action type and the notification type the server answers it with must agree, so a
// typo in either constant would leave a notification without its handler.
#include <gtest/gtest.h>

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
#include "event/ControlVideoEvent.h"
#include "event/ControlVideoHandlerEvent.h"
#include "event/DibblingEvent.h"
#include "event/DibblingHandlerEvent.h"
#include "event/DisconnectHandlerEvent.h"
#include "event/DissolveEvent.h"
#include "event/DissolveHandlerEvent.h"
#include "event/DragVideoEvent.h"
#include "event/DragVideoHandlerEvent.h"
#include "event/EditRoomEvent.h"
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
#include "event/MonitorEvent.h"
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
#include "event/SysLockEvent.h"
#include "event/VoteEvent.h"
#include "event/VoteHandlerEvent.h"
#include "event/WhiteBoardEvent.h"
#include "event/WhiteBoardTabEvent.h"
#include "event/WhiteBoardTabHandlerEvent.h"
#include "event/BaseRed5Event.h"

#include <QSet>

namespace {

// Lists the action types under test by hand. The test walks this list, so a new action constant is
// checked only once it is added here, and its answering constant must go into notificationTypes()
// in the same change or the lookup for it fails. Listing a type twice would count its answer twice
// and break the sum at the end of the test.
const QStringList &actionTypes()
{
    // Built on the first call, which happens inside a running test, so the constants are read
    // after program start-up has initialised them. A list at namespace scope could be filled
    // before the constants of another source file exist. The order of the entries has no effect on
    // the result.
    static const QStringList types{
        ShareFileEvent::SHARE_FILE_UPLOAD_EVENT,
        ShareFileEvent::SHARE_FILE_ADD_EVENT,
        ShareFileEvent::SHARE_FILE_REMOVE_EVENT,
        ShareFileEvent::SHARE_FILE_PRIVATE_EVENT,
        ShareFileEvent::SHARE_FILE_PUBLIC_EVENT,
        ShareFileEvent::SHARE_FILE_EDIT_EVENT,
        ShareFileEvent::SHARE_FILE_ADD_CURRENT_EVENT,
        ShareFileEvent::SHARE_FILE_REMOVE_CURRENT_EVENT,
        CallEvent::CALL_EVENT,
        CallEvent::SEND_CALL_EVENT,
        SynchEvent::SYNCH_EVENT,
        LimitManageEvent::LIMIT_MANAGE_EVENT,
        PollingEvent::POLLING_EVENT,
        PollingEvent::START_POLLING_EVENT,
        PollingEvent::END_POLLING_EVENT,
        SynchOperateEvent::SYNCH_OPERATE_EVENT,
        ScreenCapEvent::SCREENCAP_EVENT,
        ScreenCapEvent::PHOTOGRAPH_SCREENCAP_EVENT,
        ScreenCapEvent::SAVE_SCREENCAP_EVENT,
        ScreenCapEvent::ERROR_SCREENCAP_EVENT,
        HoldVideosEvent::HOLD_VIDEOS_EVENT,
        ListenEvent::LISTEN_EVENT,
        QueueMicEvent::QUEUE_MIC_EVENT,
        ChangeModeEvent::CHANGE_MODE_EVENT,
        AutoMicEvent::Auto_MIC_EVENT,
        ControlVideoEvent::CONTROL_VIDEO_EVENT,
        BufferEvent::BUFFER_EVENT,
        ChangeLayoutEvent::CHANGE_LAYOUT_EVENT,
        ChangeLayoutEvent::CHANGE_VIDEOS_LAYOUT_EVENT,
        DibblingEvent::DIBBLING_EVENT,
        DissolveEvent::DISSOLVE_EVENT,
        DragVideoEvent::DRAG_VIDEO_EVENT,
        EditRoomEvent::EDIT_ROOM_EVENT,
        ForbidPrivateChatEvent::FORBID_PRIVATE_CHAT_EVENT,
        HandwriteEvent::HANDWRITE_EVENT,
        HandwriteEvent::PHOTOGRAPH_HANDWRITE_EVENT,
        HandwriteEvent::SAVE_HANDWRITE_EVENT,
        HandwriteEvent::ERROR_HANDWRITE_EVENT,
        HoldVideoEvent::HOLD_UP_VIDEO_EVENT,
        HoldVideoEvent::HOLD_DOWN_VIDEO_EVENT,
        HugVideoEvent::HUG_UP_VIDEO_EVENT,
        HugVideoEvent::HUG_DOWN_VIDEO_EVENT,
        HugVideosEvent::HUG_VIDEOS_EVENT,
        KickEvent::KICK_EVENT,
        LimitDeviceEvent::LIMIT_VIDEO_EVENT,
        LimitDeviceEvent::LIMIT_AUDIO_EVENT,
        LimitDeviceEvent::LIMIT_ALL_VIDEO_EVENT,
        LimitDeviceEvent::LIMIT_ALL_AUDIO_EVENT,
        LimitMessageEvent::LIMIT_MESSAGE_EVENT,
        LimitMessageEvent::LIMIT_ALL_MESSAGE_EVENT,
        LockEvent::LOCK_EVENT,
        MonitorEvent::MONITOR_EVENT,
        OnMicEvent::ON_MIC_UP_EVENT,
        OnMicEvent::ON_MIC_DOWN_EVENT,
        PublishEvent::PUBLISH_VIDEO_EVENT,
        PublishEvent::PUBLISH_AUDIO_EVENT,
        RemoteSettingEvent::REMOTE_SETTING_EVENT,
        RollcallEvent::ROLLCALL_EVENT,
        RollcallEvent::SEND_ROLLCALL_EVENT,
        RollcallEvent::SAVE_ROLLCALL_EVENT,
        RollcallEvent::END_ROLLCALL_EVENT,
        ScaleEvent::SCALE_EVENT,
        SysLockEvent::SYS_LOCK_EVENT,
        VoteEvent::VOTE_EVENT,
        VoteEvent::SEND_VOTE_EVENT,
        VoteEvent::RESULT_VOTE_EVENT,
        VoteEvent::END_VOTE_EVENT,
        WhiteBoardTabEvent::ADD_TAB_EVENT,
        WhiteBoardTabEvent::DELETE_TAB_EVENT,
        WhiteBoardTabEvent::SELECT_TAB_EVENT,
        WhiteBoardTabEvent::PRV_SELECT_TAB_EVENT,
        MessageEvent::MESSAGE_EVENT,
        WhiteBoardEvent::WHITEBOARD_SHAPECHANGE_EVENT};
    // Handed out as a const reference to the one static list, so callers share the same 73 texts
    // and cannot change them.
    return types;
}

// Lists the types of the notification classes in an order of its own: the test puts them into a
// set, so they need not line up with actionTypes(). The texts held by the constants are compared,
// not the identifiers, so the spelling of a name such as ADD_TAB_HANDEREVENT plays no part. A type
// that answers no action belongs here too, and must then also be named in serverOnly.
const QStringList &notificationTypes()
{
    // The 72 entries are 68 answers to actions plus the 4 types the server sends on its own. A new
    // notification has to enlarge one of these two groups, otherwise the final sum no longer comes
    // out.
    static const QStringList types{
        LoadRoomDataHandlerEvent::LOAD_ROOM_DATA_HANDLEREVENT,
        OnlineNotifyHandlerEvent::ONLINE_NOTIFY_HANDLEREVENT,
        ForbidPrivateChatHandlerEvent::FORBID_PRIVATE_CHAT_HANDLEREVENT,
        ControlVideoHandlerEvent::CONTROL_VIDEO_HANDLEREVENT,
        DragVideoHandlerEvent::DRAG_VIDEO_HANDLEREVENT,
        HandwriteHandlerEvent::HANDWRITE_HANDLEREVENT,
        HandwriteHandlerEvent::PHOTOGRAPH_HANDWRITE_HANDLEREVENT,
        HandwriteHandlerEvent::SAVE_HANDWRITE_HANDLEREVENT,
        HandwriteHandlerEvent::ERROR_HANDWRITE_HANDLEREVENT,
        CallHandlerEvent::CALL_HANDLEREVENT,
        CallHandlerEvent::SEND_CALL_HANDLEREVENT,
        QueueMicHandlerEvent::QUEUE_MIC_HANDLEREVENT,
        LimitDeviceHandlerEvent::LIMIT_VIDEO_HANDLEREVENT,
        LimitDeviceHandlerEvent::LIMIT_AUDIO_HANDLEREVENT,
        LimitDeviceHandlerEvent::LIMIT_ALL_VIDEO_HANDLEREVENT,
        LimitDeviceHandlerEvent::LIMIT_ALL_AUDIO_HANDLEREVENT,
        HugVideosHandlerEvent::HUG_VIDEOS_HANDLEREVENT,
        HoldVideoHandlerEvent::HOLD_UP_VIDEO_HANDLEREVENT,
        HoldVideoHandlerEvent::HOLD_DOWN_VIDEO_HANDLEREVENT,
        AutoMicHandlerEvent::AUTO_MIC_HANDLEREVENT,
        BufferHandlerEvent::BUFFER_HANDLEREVENT,
        ChangeLayoutHandlerEvent::CHANGE_LAYOUT_HANDLEREVENT,
        ChangeLayoutHandlerEvent::CHANGE_VIDEOS_LAYOUT_HANDLEREVENT,
        ChangeModeHandlerEvent::CHANGE_MODE_HANDLEREVENT,
        DibblingHandlerEvent::DIBBLING_HANDLEREVENT,
        DisconnectHandlerEvent::DISCONNECT_HANDLEREVENT,
        DissolveHandlerEvent::DISSOLVE_HANDLEREVENT,
        HoldVideosHandlerEvent::HOLD_VIDEOS_HANDLEREVENT,
        HugVideoHandlerEvent::HUG_UP_VIDEO_HANDLEREVENT,
        HugVideoHandlerEvent::HUG_DOWN_VIDEO_HANDLEREVENT,
        KickHandlerEvent::KICK_HANDLEREVENT,
        LeaveNotifyHandlerEvent::LEAVE_NOTIFY_HANDLEREVENT,
        LimitManageHandlerEvent::LIMIT_MANAGE_HANDLEREVENT,
        LimitMessageHandlerEvent::LIMIT_MESSAGE_HANDLEREVENT,
        LimitMessageHandlerEvent::LIMIT_ALL_MESSAGE_HANDLEREVENT,
        ListenHandlerEvent::LISTEN_HANDLEREVENT,
        LockHandlerEvent::LOCK_HANDLEREVENT,
        MessageHandlerEvent::MESSAGE_HANDLEREVENT,
        OnMicHandlerEvent::ON_MIC_UP_HANDLEREVENT,
        OnMicHandlerEvent::ON_MIC_DOWN_HANDLEREVENT,
        PollingHandlerEvent::POLLING_HANDLEREVENT,
        PollingHandlerEvent::START_POLLING_HANDLEREVENT,
        PollingHandlerEvent::END_POLLING_HANDLEREVENT,
        PublishHandlerEvent::PUBLISH_VIDEO_HANDLEREVENT,
        PublishHandlerEvent::PUBLISH_AUDIO_HANDLEREVENT,
        RemoteSettingHandlerEvent::REMOTE_SETTING_HANDLEREVENT,
        RollcallHandlerEvent::ROLLCALL_HANDLEREVENT,
        RollcallHandlerEvent::SEND_ROLLCALL_HANDLEREVENT,
        RollcallHandlerEvent::SAVE_ROLLCALL_HANDLEREVENT,
        RollcallHandlerEvent::END_ROLLCALL_HANDLEREVENT,
        ScaleHandlerEvent::SCALE_HANDLEREVENT,
        ScreenCapHandlerEvent::SCREENCAP_HANDLEREVENT,
        ScreenCapHandlerEvent::PHOTOGRAPH_SCREENCAP_HANDLEREVENT,
        ScreenCapHandlerEvent::SAVE_SCREENCAP_HANDLEREVENT,
        ScreenCapHandlerEvent::ERROR_SCREENCAP_HANDLEREVENT,
        ShareFileHandlerEvent::SHARE_FILE_ADD_HANDLEREVENT,
        ShareFileHandlerEvent::SHARE_FILE_REMOVE_HANDLEREVENT,
        ShareFileHandlerEvent::SHARE_FILE_PRIVATE_HANDLEREVENT,
        ShareFileHandlerEvent::SHARE_FILE_PUBLIC_HANDLEREVENT,
        ShareFileHandlerEvent::SHARE_FILE_EDIT_HANDLEREVENT,
        ShareFileHandlerEvent::SHARE_FILE_ADD_CURRENT_HANDLEREVENT,
        ShareFileHandlerEvent::SHARE_FILE_REMOVE_CURRENT_HANDLEREVENT,
        SynchHandlerEvent::SYNCH_HANDLEREVENT,
        SynchOperateHandlerEvent::SYNCH_OPERATE_HANDLEREVENT,
        VoteHandlerEvent::VOTE_HANDLEREVENT,
        VoteHandlerEvent::SEND_VOTE_HANDLEREVENT,
        VoteHandlerEvent::RESULT_VOTE_HANDLEREVENT,
        VoteHandlerEvent::END_VOTE_HANDLEREVENT,
        WhiteBoardTabHandlerEvent::ADD_TAB_HANDEREVENT,
        WhiteBoardTabHandlerEvent::DELETE_TAB_HANDEREVENT,
        WhiteBoardTabHandlerEvent::SELECT_TAB_HANDEREVENT,
        WhiteBoardEvent::WHITEBOARD_SHAPECHANGE_HANDLEREVENT};
    // The reference matters to the caller: the test takes begin() and end() from two separate
    // calls, and both iterators must belong to one list. Returning by value would pair iterators
    // of two different temporaries, which is undefined behaviour.
    return types;
}

} // namespace

// Checks the pairing from both sides. Each action type is turned into the type expected of its
// answer and looked up among the notifications; then the number of answered actions is compared
// with the number of notifications, which exposes a notification no action leads to. The exception
// lists unanswered and serverOnly have to be kept in step with the two type lists for this to
// hold.
TEST(EventTypes, EveryActionTypeIsAnsweredByItsNotificationType)
{
    // Action types the server never answers: no notification class names them.
    const QSet<QString> unanswered{ShareFileEvent::SHARE_FILE_UPLOAD_EVENT, EditRoomEvent::EDIT_ROOM_EVENT,
                                   MonitorEvent::MONITOR_EVENT, SysLockEvent::SYS_LOCK_EVENT,
                                   WhiteBoardTabEvent::PRV_SELECT_TAB_EVENT};
    // The set gives a direct lookup for each action and drops repeated texts, which the next check
    // makes use of.
    const QSet<QString> notifications(notificationTypes().begin(), notificationTypes().end());
    // Two constants with the same text fall together in the set, so its size drops below that of
    // the list: 72 entries with one repeated would give 71 against 72. EXPECT lets the test go on,
    // so missing pairs are still reported after it.
    EXPECT_EQ(notifications.size(), notificationTypes().size()) << "a notification type is declared twice";
    // Counts the actions for which an answer is expected, whether or not it is found.
    int answered = 0;
    for (const QString &type : actionTypes()) {
        // ASSERT ends the whole test at the first malformed type, before handlerType() is asked to
        // work on it. The match is case-sensitive, so a text ending in a lower-case "event" fails
        // as well.
        ASSERT_TRUE(type.endsWith(QStringLiteral("Event"))) << type.toStdString();
        // One occurrence, known to be at the end, leaves a single place where the handler form can
        // differ. A text like "EventListEvent" would count 2 and stop the test here.
        ASSERT_EQ(type.count(QStringLiteral("Event")), 1) << type.toStdString();
        // The expected answer is computed from the action: messageEvent becomes
        // messageHandlerEvent, as the copy test below shows. A notification constant therefore has
        // to hold exactly this text.
        const QString handler = BaseRed5Event::handlerType(type);
        if (unanswered.contains(type)) {
            // The exceptions are tested too. Once a notification with the matching text is listed,
            // this fails, and the action has to leave unanswered so that it is counted like the
            // others.
            EXPECT_FALSE(notifications.contains(handler)) << type.toStdString();
            // Keeps the exceptions out of the count; with them the sum at the end would be 77
            // instead of 72.
            continue;
        }
        // A typo in either constant shows up here. The text printed is the action's, so the
        // notification constant to compare it with is the one meant to hold its handler form.
        EXPECT_TRUE(notifications.contains(handler)) << type.toStdString() << " has no notification type";
        // Reached even after a failed lookup, since EXPECT_TRUE does not leave the loop. The
        // lookup thus judges the texts, and the sum judges the sizes of the lists.
        ++answered;
    }
    // Every notification type answers some action, except those the server sends on its own.
    const QSet<QString> serverOnly{LoadRoomDataHandlerEvent::LOAD_ROOM_DATA_HANDLEREVENT,
                                   OnlineNotifyHandlerEvent::ONLINE_NOTIFY_HANDLEREVENT,
                                   LeaveNotifyHandlerEvent::LEAVE_NOTIFY_HANDLEREVENT,
                                   DisconnectHandlerEvent::DISCONNECT_HANDLEREVENT};
    // Of the 73 actions 5 are unanswered, which leaves 68, and 68 plus the 4 server-only types is
    // 72, the size of the set. A notification added without an action would make this 72 against
    // 73.
    EXPECT_EQ(answered + serverOnly.size(), notifications.size());
}

// A copy of a notification event is the same notification: the handler that changes the record
// through one copy is seen through every other.
TEST(BaseRed5EventTest, CopiesShareTheServerRecord)
{
    // Here the record carries the action type, while the event built from it gets the handler
    // type, so the checks below can tell which of the two a value came from.
    platform::Value record = platform::Value::object();
    record.set(QStringLiteral("red5Type"), QStringLiteral("messageEvent"));
    auto first = std::make_shared<BaseRed5Event>(BaseRed5Event::handlerType(QStringLiteral("messageEvent")), record);
    // The cast is unchecked and relies on clone() producing a real BaseRed5Event, not just a copy
    // of its base part.
    auto copy = std::static_pointer_cast<BaseRed5Event>(first->clone());
    EXPECT_EQ(copy->type(), QStringLiteral("messageHandlerEvent"));
    // The event's red5Type member follows the event's own type, not the field of the same name in
    // the record.
    EXPECT_EQ(copy->red5Type, QStringLiteral("messageHandlerEvent"));
    // Building and cloning the event leave the record's field as it was, so the action type can
    // still be read from it.
    EXPECT_EQ(copy->serverRecord.get(QStringLiteral("red5Type")).toString(), QStringLiteral("messageEvent"));
    // The field does not exist before this write, so the true read back through first can only
    // have come through a shared record.
    copy->serverRecord.set(QStringLiteral("seen"), true);
    EXPECT_TRUE(first->serverRecord.get(QStringLiteral("seen")).toBool());
    // Cloned from the copy, and after the field became true, so sharing is tested across two
    // generations.
    auto second = std::static_pointer_cast<BaseRed5Event>(copy->clone());
    first->serverRecord.set(QStringLiteral("seen"), false);
    // A detached record would still hold the true it had at the time of cloning; false shows that
    // the later write through first reached it.
    EXPECT_FALSE(second->serverRecord.get(QStringLiteral("seen")).toBool());
}
