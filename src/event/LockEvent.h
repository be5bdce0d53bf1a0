/*
 * Covers locking and unlocking with one event type; the Number lock carries the difference.
 */
#pragma once

#include "event/ActionEvent.h"

// Locks or unlocks the room.
#define LOCK_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(Number, lock)

class LockEvent : public ActionEvent
{
public:
    static inline const QString LOCK_EVENT = QStringLiteral("lockEvent");

    CLASSROOM_ACTION_EVENT(LockEvent, LOCK_EVENT_FIELDS)
};
