#pragma once

#include "event/ActionEvent.h"

// A room setting changed; no command is registered for it.
#define EDIT_ROOM_EVENT_FIELDS(F) \
    F(String, editType) \
    F(String, editData)

class EditRoomEvent : public ActionEvent
{
public:
    static inline const QString EDIT_ROOM_EVENT = QStringLiteral("editRoomEvent");

    CLASSROOM_ACTION_EVENT(EditRoomEvent, EDIT_ROOM_EVENT_FIELDS)
};
