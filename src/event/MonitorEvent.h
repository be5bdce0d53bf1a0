#pragma once

#include "event/ActionEvent.h"

// The monitoring switch; no command is registered for it.
#define MONITOR_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(Number, monitoringFlag)

class MonitorEvent : public ActionEvent
{
public:
    static inline const QString MONITOR_EVENT = QStringLiteral("monitorEvent");

    CLASSROOM_ACTION_EVENT(MonitorEvent, MONITOR_EVENT_FIELDS)
};
