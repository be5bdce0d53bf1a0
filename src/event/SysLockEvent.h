#pragma once

#include "event/ActionEvent.h"

// The system lock; no command is registered for it.
#define SYS_LOCK_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(String, operatorID) \
    F(String, operatorName) \
    F(Number, sysLock)

class SysLockEvent : public ActionEvent
{
public:
    static inline const QString SYS_LOCK_EVENT = QStringLiteral("sysLockEvent");

    CLASSROOM_ACTION_EVENT(SysLockEvent, SYS_LOCK_EVENT_FIELDS)
};
