#pragma once

#include "event/ActionEvent.h"

// Puts a user's video on the stage or takes it off.
#define HUG_VIDEO_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(Object, user) \
    F(String, userID) \
    F(String, userName) \
    F(String, limitPublishAudio)

class HugVideoEvent : public ActionEvent
{
public:
    static inline const QString HUG_UP_VIDEO_EVENT = QStringLiteral("hugUpVideoEvent");
    static inline const QString HUG_DOWN_VIDEO_EVENT = QStringLiteral("hugDownVideoEvent");

    CLASSROOM_ACTION_EVENT(HugVideoEvent, HUG_VIDEO_EVENT_FIELDS)
};
