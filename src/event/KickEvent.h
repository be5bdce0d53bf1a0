/*
 * Names the user to remove by userID alone; the field list has no user record.
 */
#pragma once

#include "event/ActionEvent.h"

// Removes a user from the room.
#define KICK_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(String, userID)

class KickEvent : public ActionEvent
{
public:
    static inline const QString KICK_EVENT = QStringLiteral("kickEvent");

    CLASSROOM_ACTION_EVENT(KickEvent, KICK_EVENT_FIELDS)
};
