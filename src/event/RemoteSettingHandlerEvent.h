#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class RemoteSettingHandlerEvent
{
public:
    static inline const QString REMOTE_SETTING_HANDLEREVENT = QStringLiteral("remoteSettingHandlerEvent");
    RemoteSettingHandlerEvent() = delete;
};
