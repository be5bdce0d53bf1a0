#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class DragVideoHandlerEvent
{
public:
    static inline const QString DRAG_VIDEO_HANDLEREVENT = QStringLiteral("dragVideoHandlerEvent");
    DragVideoHandlerEvent() = delete;
};
