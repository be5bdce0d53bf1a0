#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class ChangeLayoutHandlerEvent
{
public:
    static inline const QString CHANGE_LAYOUT_HANDLEREVENT = QStringLiteral("changeLayoutHandlerEvent");
    static inline const QString CHANGE_VIDEOS_LAYOUT_HANDLEREVENT = QStringLiteral("changeVideosLayoutHandlerEvent");
    ChangeLayoutHandlerEvent() = delete;
};
