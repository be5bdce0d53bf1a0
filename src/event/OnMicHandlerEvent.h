#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class OnMicHandlerEvent
{
public:
    static inline const QString ON_MIC_UP_HANDLEREVENT = QStringLiteral("onMicUpHandlerEvent");
    static inline const QString ON_MIC_DOWN_HANDLEREVENT = QStringLiteral("onMicDownHandlerEvent");
    OnMicHandlerEvent() = delete;
};
