#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class CallHandlerEvent
{
public:
    static inline const QString CALL_HANDLEREVENT = QStringLiteral("callHandlerEvent");
    static inline const QString SEND_CALL_HANDLEREVENT = QStringLiteral("sendCallHandlerEvent");
    CallHandlerEvent() = delete;
};
