/*
 * Has the same three fields as HoldVideosEvent, so only the class and the type string keep the two
 * apart.
 */
#pragma once

#include "event/ActionEvent.h"

// A whole set of stage videos.
#define HUG_VIDEOS_EVENT_FIELDS(F) \
    F(String, operatorID) \
    F(String, operatorType) \
    F(List, users)

class HugVideosEvent : public ActionEvent
{
public:
    static inline const QString HUG_VIDEOS_EVENT = QStringLiteral("hugVideosEvent");

    CLASSROOM_ACTION_EVENT(HugVideosEvent, HUG_VIDEOS_EVENT_FIELDS)
};
