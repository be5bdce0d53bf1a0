#pragma once

#include "event/ActionEvent.h"

// The own video or audio paused or resumed.
#define PUBLISH_EVENT_FIELDS(F) \
    F(Object, user)

class PublishEvent : public ActionEvent
{
public:
    static inline const QString PUBLISH_VIDEO_EVENT = QStringLiteral("publishVideoEvent");
    static inline const QString PUBLISH_AUDIO_EVENT = QStringLiteral("publishAudioEvent");

    CLASSROOM_ACTION_EVENT(PublishEvent, PUBLISH_EVENT_FIELDS)
};
