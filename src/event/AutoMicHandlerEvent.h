#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class AutoMicHandlerEvent
{
public:
    static inline const QString AUTO_MIC_HANDLEREVENT = QStringLiteral("autoMicHandlerEvent");
    AutoMicHandlerEvent() = delete;
};
