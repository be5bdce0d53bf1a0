/*
 * Names the four capture notifications, one for each type in ScreenCapEvent. The strings insert
 * Handler before Event: saveScreenCapEvent pairs with saveScreenCapHandlerEvent.
 */
#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class ScreenCapHandlerEvent
{
public:
    static inline const QString SCREENCAP_HANDLEREVENT = QStringLiteral("screenCapHandlerEvent");
    static inline const QString PHOTOGRAPH_SCREENCAP_HANDLEREVENT = QStringLiteral("photographScreenCapHandlerEvent");
    static inline const QString SAVE_SCREENCAP_HANDLEREVENT = QStringLiteral("saveScreenCapHandlerEvent");
    static inline const QString ERROR_SCREENCAP_HANDLEREVENT = QStringLiteral("errorScreenCapHandlerEvent");
    // Deleted because the class only scopes constants.
    ScreenCapHandlerEvent() = delete;
};
