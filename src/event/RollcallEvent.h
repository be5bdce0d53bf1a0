/*
 * Describes roll call actions with one event class whose type string selects among four requests.
 * The field table is expanded inside the class, so all four types carry the same fields.
 */
#pragma once

#include "event/ActionEvent.h"

// Roll call: start, sign, save and end.
#define ROLLCALL_EVENT_FIELDS(F) \
    F(String, sendUserID) \
    F(String, sendUserName) \
    F(String, userID) \
    F(String, userAccount) \
    F(String, userName) \
    F(Object, user) \
    F(Int, countdown) \
    F(String, fileName) \
    F(String, result) \
    F(String, sendSignTime) \
    F(String, signTimeTitle) \
    F(String, accountTitle) \
    F(String, nameTitle)

class RollcallEvent : public ActionEvent
{
public:
    static inline const QString ROLLCALL_EVENT = QStringLiteral("rollcallEvent");
    static inline const QString SEND_ROLLCALL_EVENT = QStringLiteral("sendRollcallEvent");
    static inline const QString SAVE_ROLLCALL_EVENT = QStringLiteral("saveRollcallEvent");
    static inline const QString END_ROLLCALL_EVENT = QStringLiteral("endRollcallEvent");

    // The table is handed over by name, so a field added as a row above needs no edit here.
    CLASSROOM_ACTION_EVENT(RollcallEvent, ROLLCALL_EVENT_FIELDS)
};
