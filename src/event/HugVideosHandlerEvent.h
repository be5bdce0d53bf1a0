#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class HugVideosHandlerEvent
{
public:
    static inline const QString HUG_VIDEOS_HANDLEREVENT = QStringLiteral("hugVideosHandlerEvent");
    HugVideosHandlerEvent() = delete;
};
