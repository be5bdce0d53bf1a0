#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class HoldVideoHandlerEvent
{
public:
    static inline const QString HOLD_UP_VIDEO_HANDLEREVENT = QStringLiteral("holdUpVideoHandlerEvent");
    static inline const QString HOLD_DOWN_VIDEO_HANDLEREVENT = QStringLiteral("holdDownVideoHandlerEvent");
    HoldVideoHandlerEvent() = delete;
};
