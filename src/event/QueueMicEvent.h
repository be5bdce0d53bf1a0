/*
 * Identifies the requester by a user record alone; unlike OnMicEvent, it has no separate userID
 * field.
 */
#pragma once

#include "event/ActionEvent.h"

// A raised hand: the requesting participant.
#define QUEUE_MIC_EVENT_FIELDS(F) \
    F(Object, user)

class QueueMicEvent : public ActionEvent
{
public:
    static inline const QString QUEUE_MIC_EVENT = QStringLiteral("queueMicEvent");

    CLASSROOM_ACTION_EVENT(QueueMicEvent, QUEUE_MIC_EVENT_FIELDS)
};
