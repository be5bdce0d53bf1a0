#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class SynchHandlerEvent
{
public:
    static inline const QString SYNCH_HANDLEREVENT = QStringLiteral("synchHandlerEvent");
    SynchHandlerEvent() = delete;
};
