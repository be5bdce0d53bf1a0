#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class MessageHandlerEvent
{
public:
    static inline const QString MESSAGE_HANDLEREVENT = QStringLiteral("messageHandlerEvent");
    MessageHandlerEvent() = delete;
};
