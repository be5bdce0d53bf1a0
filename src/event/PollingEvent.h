#pragma once

#include "event/ActionEvent.h"

// Video polling: the next users to show, or its start and end.
#define POLLING_EVENT_FIELDS(F) \
    F(Int, pollingLength) \
    F(List, users)

class PollingEvent : public ActionEvent
{
public:
    static inline const QString POLLING_EVENT = QStringLiteral("pollingEvent");
    static inline const QString START_POLLING_EVENT = QStringLiteral("startPollingEvent");
    static inline const QString END_POLLING_EVENT = QStringLiteral("endPollingEvent");

    CLASSROOM_ACTION_EVENT(PollingEvent, POLLING_EVENT_FIELDS)
};
