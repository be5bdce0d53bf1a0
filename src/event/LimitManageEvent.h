#pragma once

#include "event/ActionEvent.h"

// Takes away (1) or gives back (0) a user's management right.
#define LIMIT_MANAGE_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(String, userID) \
    F(Number, limit)

class LimitManageEvent : public ActionEvent
{
public:
    static inline const QString LIMIT_MANAGE_EVENT = QStringLiteral("limitManageEvent");

    CLASSROOM_ACTION_EVENT(LimitManageEvent, LIMIT_MANAGE_EVENT_FIELDS)
};
