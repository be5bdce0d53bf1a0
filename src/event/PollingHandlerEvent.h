#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class PollingHandlerEvent
{
public:
    static inline const QString POLLING_HANDLEREVENT = QStringLiteral("pollingHandlerEvent");
    static inline const QString START_POLLING_HANDLEREVENT = QStringLiteral("startPollingHandlerEvent");
    static inline const QString END_POLLING_HANDLEREVENT = QStringLiteral("endPollingHandlerEvent");
    PollingHandlerEvent() = delete;
};
