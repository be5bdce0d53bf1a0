/*
 * One event type covers both a setting and its answer, so the type string cannot tell them apart
 * and a receiver must go by the fields.
 */
#pragma once

#include "event/ActionEvent.h"

// A remote media setting or its answer.
#define REMOTE_SETTING_EVENT_FIELDS(F) \
    F(String, settingCode) \
    F(String, settingUserID) \
    F(String, settingValue) \
    F(String, userID) \
    F(Object, settingObject)

class RemoteSettingEvent : public ActionEvent
{
public:
    static inline const QString REMOTE_SETTING_EVENT = QStringLiteral("remoteSettingEvent");

    CLASSROOM_ACTION_EVENT(RemoteSettingEvent, REMOTE_SETTING_EVENT_FIELDS)
};
