#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class ChangeModeHandlerEvent
{
public:
    static inline const QString CHANGE_MODE_HANDLEREVENT = QStringLiteral("changeModeHandlerEvent");
    ChangeModeHandlerEvent() = delete;
};
