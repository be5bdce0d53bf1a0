/*
 * Keeps the flag and the time of the listening limit as two separate Numbers in one event.
 */
#pragma once

#include "event/ActionEvent.h"

// The listening limit for listeners.
#define LISTEN_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(Number, listenFlag) \
    F(Number, listenTime)

class ListenEvent : public ActionEvent
{
public:
    static inline const QString LISTEN_EVENT = QStringLiteral("listenEvent");

    CLASSROOM_ACTION_EVENT(ListenEvent, LISTEN_EVENT_FIELDS)
};
