/*
 * Carries a whole List of users in one event, whereas HoldVideoEvent has fields for a single user.
 */
#pragma once

#include "event/ActionEvent.h"

// The users picked for the video wall.
#define HOLD_VIDEOS_EVENT_FIELDS(F) \
    F(String, operatorID) \
    F(String, operatorType) \
    F(List, users)

class HoldVideosEvent : public ActionEvent
{
public:
    static inline const QString HOLD_VIDEOS_EVENT = QStringLiteral("holdVideosEvent");

    CLASSROOM_ACTION_EVENT(HoldVideosEvent, HOLD_VIDEOS_EVENT_FIELDS)
};
