/*
 * Carries a zoom as a type in text and a numeric scale, under one event type.
 */
#pragma once

#include "event/ActionEvent.h"

// A zoom of the shared view.
#define SCALE_EVENT_FIELDS(F) \
    F(String, scaleType) \
    F(Number, scale)

class ScaleEvent : public ActionEvent
{
public:
    static inline const QString SCALE_EVENT = QStringLiteral("scaleEvent");

    CLASSROOM_ACTION_EVENT(ScaleEvent, SCALE_EVENT_FIELDS)
};
