#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class ListenHandlerEvent
{
public:
    static inline const QString LISTEN_HANDLEREVENT = QStringLiteral("listenHandlerEvent");
    ListenHandlerEvent() = delete;
};
