#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class LimitMessageHandlerEvent
{
public:
    static inline const QString LIMIT_MESSAGE_HANDLEREVENT = QStringLiteral("limitMessageHandlerEvent");
    static inline const QString LIMIT_ALL_MESSAGE_HANDLEREVENT = QStringLiteral("limitAllMessageHandlerEvent");
    LimitMessageHandlerEvent() = delete;
};
