#pragma once

#include "event/ActionEvent.h"

// A participant goes on or off the microphone.
#define ON_MIC_EVENT_FIELDS(F) \
    F(Object, user) \
    F(String, userID)

class OnMicEvent : public ActionEvent
{
public:
    static inline const QString ON_MIC_UP_EVENT = QStringLiteral("onMicUpEvent");
    static inline const QString ON_MIC_DOWN_EVENT = QStringLiteral("onMicDownEvent");

    CLASSROOM_ACTION_EVENT(OnMicEvent, ON_MIC_EVENT_FIELDS)
};
