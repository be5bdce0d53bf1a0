/*
 * Serves two event types with one field list, so the type string alone tells a callEvent from a
 * sendCallEvent.
 */
#pragma once

#include "event/ActionEvent.h"

// The room's call switch.
#define CALL_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(Number, callFlag) \
    F(String, callID) \
    F(String, sendID) \
    F(String, sendName)

class CallEvent : public ActionEvent
{
public:
    static inline const QString CALL_EVENT = QStringLiteral("callEvent");
    // handlerType() maps this to "sendCallHandlerEvent", the value of SEND_CALL_HANDLEREVENT.
    static inline const QString SEND_CALL_EVENT = QStringLiteral("sendCallEvent");

    CLASSROOM_ACTION_EVENT(CallEvent, CALL_EVENT_FIELDS)
};
