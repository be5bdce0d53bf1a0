#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class ScaleHandlerEvent
{
public:
    static inline const QString SCALE_HANDLEREVENT = QStringLiteral("scaleHandlerEvent");
    ScaleHandlerEvent() = delete;
};
