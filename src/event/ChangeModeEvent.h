#pragma once

#include "event/ActionEvent.h"

// A change of room mode, with the layout to show with it.
#define CHANGE_MODE_EVENT_FIELDS(F) \
    F(Number, roomMode) \
    F(String, layout) \
    F(String, operatorID) \
    F(String, operatorType)

class ChangeModeEvent : public ActionEvent
{
public:
    static inline const QString CHANGE_MODE_EVENT = QStringLiteral("changeModeEvent");

    CLASSROOM_ACTION_EVENT(ChangeModeEvent, CHANGE_MODE_EVENT_FIELDS)
};
