/*
 * Pairs a one-field list with a type string that BaseRed5Event::handlerType() maps to
 * "autoMicHandlerEvent", the notification's type.
 */
#pragma once

#include "event/ActionEvent.h"

// The room's automatic-microphone switch.
#define AUTO_MIC_EVENT_FIELDS(F) \
    F(Number, autoMic)

class AutoMicEvent : public ActionEvent
{
public:
    static inline const QString Auto_MIC_EVENT = QStringLiteral("autoMicEvent");

    CLASSROOM_ACTION_EVENT(AutoMicEvent, AUTO_MIC_EVENT_FIELDS)
};
