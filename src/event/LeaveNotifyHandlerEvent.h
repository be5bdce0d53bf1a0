#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class LeaveNotifyHandlerEvent
{
public:
    static inline const QString LEAVE_NOTIFY_HANDLEREVENT = QStringLiteral("leaveNotifyHandlerEvent");
    LeaveNotifyHandlerEvent() = delete;
};
