#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class HoldVideosHandlerEvent
{
public:
    static inline const QString HOLD_VIDEOS_HANDLEREVENT = QStringLiteral("holdVideosHandlerEvent");
    HoldVideosHandlerEvent() = delete;
};
