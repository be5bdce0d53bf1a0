#pragma once

#include "event/ActionEvent.h"

// Shows or hides the handwriting ("hw") or screen-share video.
#define CONTROL_VIDEO_EVENT_FIELDS(F) \
    F(String, controlType) \
    F(Number, videoFlag)

class ControlVideoEvent : public ActionEvent
{
public:
    static inline const QString CONTROL_VIDEO_EVENT = QStringLiteral("controlVideoEvent");

    CLASSROOM_ACTION_EVENT(ControlVideoEvent, CONTROL_VIDEO_EVENT_FIELDS)
};
