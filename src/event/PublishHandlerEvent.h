#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class PublishHandlerEvent
{
public:
    static inline const QString PUBLISH_VIDEO_HANDLEREVENT = QStringLiteral("publishVideoHandlerEvent");
    static inline const QString PUBLISH_AUDIO_HANDLEREVENT = QStringLiteral("publishAudioHandlerEvent");
    PublishHandlerEvent() = delete;
};
