#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class QueueMicHandlerEvent
{
public:
    static inline const QString QUEUE_MIC_HANDLEREVENT = QStringLiteral("queueMicHandlerEvent");
    QueueMicHandlerEvent() = delete;
};
