/*
 * Lists the four notification types that handlerType() produces from the LimitDeviceEvent strings,
 * for example "limitAllAudioHandlerEvent" from "limitAllAudioEvent"; the two lists must change
 * together.
 */
#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class LimitDeviceHandlerEvent
{
public:
    static inline const QString LIMIT_VIDEO_HANDLEREVENT = QStringLiteral("limitVideoHandlerEvent");
    static inline const QString LIMIT_AUDIO_HANDLEREVENT = QStringLiteral("limitAudioHandlerEvent");
    static inline const QString LIMIT_ALL_VIDEO_HANDLEREVENT = QStringLiteral("limitAllVideoHandlerEvent");
    static inline const QString LIMIT_ALL_AUDIO_HANDLEREVENT = QStringLiteral("limitAllAudioHandlerEvent");
    LimitDeviceHandlerEvent() = delete;
};
