/*
 * Carries the ban as a Number flag with operatorType; handlerType() maps its type string to
 * "forbidPrivateChatHandlerEvent".
 */
#pragma once

#include "event/ActionEvent.h"

// The room's private-chat ban.
#define FORBID_PRIVATE_CHAT_EVENT_FIELDS(F) \
    F(String, operatorType) \
    F(Number, forbidPrivateChatFlag)

class ForbidPrivateChatEvent : public ActionEvent
{
public:
    static inline const QString FORBID_PRIVATE_CHAT_EVENT = QStringLiteral("forbidPrivateChatEvent");

    CLASSROOM_ACTION_EVENT(ForbidPrivateChatEvent, FORBID_PRIVATE_CHAT_EVENT_FIELDS)
};
