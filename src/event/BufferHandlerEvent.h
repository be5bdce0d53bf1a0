#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class BufferHandlerEvent
{
public:
    static inline const QString BUFFER_HANDLEREVENT = QStringLiteral("bufferHandlerEvent");
    BufferHandlerEvent() = delete;
};
