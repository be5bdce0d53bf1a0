#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class HugVideoHandlerEvent
{
public:
    static inline const QString HUG_UP_VIDEO_HANDLEREVENT = QStringLiteral("hugUpVideoHandlerEvent");
    static inline const QString HUG_DOWN_VIDEO_HANDLEREVENT = QStringLiteral("hugDownVideoHandlerEvent");
    HugVideoHandlerEvent() = delete;
};
