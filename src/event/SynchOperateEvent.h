/*
 * Treats the operation as data, not as a type: a user ID, a text code and an object travel under
 * the single type synchOperateEvent.
 */
#pragma once

#include "event/ActionEvent.h"

// One synchronised operation of the presenter.
#define SYNCH_OPERATE_EVENT_FIELDS(F) \
    F(String, operateUserID) \
    F(String, operateCode) \
    F(Object, operateObj)

class SynchOperateEvent : public ActionEvent
{
public:
    static inline const QString SYNCH_OPERATE_EVENT = QStringLiteral("synchOperateEvent");

    CLASSROOM_ACTION_EVENT(SynchOperateEvent, SYNCH_OPERATE_EVENT_FIELDS)
};
