#pragma once

#include "event/ActionEvent.h"

// Dissolution of the room after the web application confirmed it.
#define DISSOLVE_EVENT_FIELDS(F) \
    F(Number, lock) \
    F(String, msg)

class DissolveEvent : public ActionEvent
{
public:
    static inline const QString DISSOLVE_EVENT = QStringLiteral("dissolveEvent");

    CLASSROOM_ACTION_EVENT(DissolveEvent, DISSOLVE_EVENT_FIELDS)
};
