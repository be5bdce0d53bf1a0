#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class OnlineNotifyHandlerEvent
{
public:
    static inline const QString ONLINE_NOTIFY_HANDLEREVENT = QStringLiteral("onlineNotifyHandlerEvent");
    OnlineNotifyHandlerEvent() = delete;
};
