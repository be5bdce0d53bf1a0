/*
 * Four event types share these fields: the type selects video or audio, for one user or for all,
 * while limit says whether to forbid or allow.
 */
#pragma once

#include "event/ActionEvent.h"

// Forbids (1) or allows (0) video or audio.
#define LIMIT_DEVICE_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(String, userID) \
    F(Number, limit)

class LimitDeviceEvent : public ActionEvent
{
public:
    static inline const QString LIMIT_VIDEO_EVENT = QStringLiteral("limitVideoEvent");
    static inline const QString LIMIT_AUDIO_EVENT = QStringLiteral("limitAudioEvent");
    static inline const QString LIMIT_ALL_VIDEO_EVENT = QStringLiteral("limitAllVideoEvent");
    static inline const QString LIMIT_ALL_AUDIO_EVENT = QStringLiteral("limitAllAudioEvent");

    CLASSROOM_ACTION_EVENT(LimitDeviceEvent, LIMIT_DEVICE_EVENT_FIELDS)
};
