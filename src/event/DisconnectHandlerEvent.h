#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class DisconnectHandlerEvent
{
public:
    static inline const QString DISCONNECT_HANDLEREVENT = QStringLiteral("disconnectHandlerEvent");
    DisconnectHandlerEvent() = delete;
};
