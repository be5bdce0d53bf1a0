#pragma once

#include "event/ActionEvent.h"

// Puts a user's video on the video wall or takes it off.
#define HOLD_VIDEO_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(Object, user) \
    F(String, userID) \
    F(String, userName) \
    F(String, limitPublishAudio)

class HoldVideoEvent : public ActionEvent
{
public:
    static inline const QString HOLD_UP_VIDEO_EVENT = QStringLiteral("holdUpVideoEvent");
    static inline const QString HOLD_DOWN_VIDEO_EVENT = QStringLiteral("holdDownVideoEvent");

    CLASSROOM_ACTION_EVENT(HoldVideoEvent, HOLD_VIDEO_EVENT_FIELDS)
};
