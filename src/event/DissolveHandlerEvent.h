#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class DissolveHandlerEvent
{
public:
    static inline const QString DISSOLVE_HANDLEREVENT = QStringLiteral("dissolveHandlerEvent");
    DissolveHandlerEvent() = delete;
};
