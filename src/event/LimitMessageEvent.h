/*
 * Uses the same three fields as LimitDeviceEvent, here for chat; the type string separates a limit
 * on one user from a limit on all.
 */
#pragma once

#include "event/ActionEvent.h"

// Forbids (1) or allows (0) chat.
#define LIMIT_MESSAGE_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(String, userID) \
    F(Number, limit)

class LimitMessageEvent : public ActionEvent
{
public:
    static inline const QString LIMIT_MESSAGE_EVENT = QStringLiteral("limitMessageEvent");
    static inline const QString LIMIT_ALL_MESSAGE_EVENT = QStringLiteral("limitAllMessageEvent");

    CLASSROOM_ACTION_EVENT(LimitMessageEvent, LIMIT_MESSAGE_EVENT_FIELDS)
};
