/*
 * Carries the buffer time as a Number beside operatorType, under a single event type string.
 */
#pragma once

#include "event/ActionEvent.h"

// The room's play buffer time.
#define BUFFER_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(Number, bufferTime)

class BufferEvent : public ActionEvent
{
public:
    static inline const QString BUFFER_EVENT = QStringLiteral("bufferEvent");

    CLASSROOM_ACTION_EVENT(BufferEvent, BUFFER_EVENT_FIELDS)
};
