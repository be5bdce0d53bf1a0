/*
 * Carries the switch as a Number field rather than a flag, under a single event type.
 */
#pragma once

#include "event/ActionEvent.h"

// The presenter's synchronisation switch (1 on, 0 off).
#define SYNCH_EVENT_FIELDS(F) \
    F(Number, synch)

class SynchEvent : public ActionEvent
{
public:
    static inline const QString SYNCH_EVENT = QStringLiteral("synchEvent");

    CLASSROOM_ACTION_EVENT(SynchEvent, SYNCH_EVENT_FIELDS)
};
