#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class LockHandlerEvent
{
public:
    static inline const QString LOCK_HANDLEREVENT = QStringLiteral("lockHandlerEvent");
    LockHandlerEvent() = delete;
};
