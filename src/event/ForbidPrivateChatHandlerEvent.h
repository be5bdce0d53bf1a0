#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class ForbidPrivateChatHandlerEvent
{
public:
    static inline const QString FORBID_PRIVATE_CHAT_HANDLEREVENT = QStringLiteral("forbidPrivateChatHandlerEvent");
    ForbidPrivateChatHandlerEvent() = delete;
};
