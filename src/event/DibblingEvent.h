/*
 * Holds the on-demand switch as a Number rather than a boolean, next to operatorType, under one
 * event type.
 */
#pragma once

#include "event/ActionEvent.h"

// The on-demand switch of the room.
#define DIBBLING_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(Number, dibbling)

class DibblingEvent : public ActionEvent
{
public:
    static inline const QString DIBBLING_EVENT = QStringLiteral("dibblingEvent");

    CLASSROOM_ACTION_EVENT(DibblingEvent, DIBBLING_EVENT_FIELDS)
};
