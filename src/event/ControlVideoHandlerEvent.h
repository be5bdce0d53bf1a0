#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class ControlVideoHandlerEvent
{
public:
    static inline const QString CONTROL_VIDEO_HANDLEREVENT = QStringLiteral("controlVideoHandlerEvent");
    ControlVideoHandlerEvent() = delete;
};
