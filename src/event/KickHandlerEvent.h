#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class KickHandlerEvent
{
public:
    static inline const QString KICK_HANDLEREVENT = QStringLiteral("kickHandlerEvent");
    KickHandlerEvent() = delete;
};
