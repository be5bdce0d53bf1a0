/*
 * Holds the type strings under which listeners hear roll call notifications. They differ from the
 * request strings, so a listener on rollcallEvent does not hear rollcallHandlerEvent.
 */
#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class RollcallHandlerEvent
{
public:
    static inline const QString ROLLCALL_HANDLEREVENT = QStringLiteral("rollcallHandlerEvent");
    static inline const QString SEND_ROLLCALL_HANDLEREVENT = QStringLiteral("sendRollcallHandlerEvent");
    static inline const QString SAVE_ROLLCALL_HANDLEREVENT = QStringLiteral("saveRollcallHandlerEvent");
    static inline const QString END_ROLLCALL_HANDLEREVENT = QStringLiteral("endRollcallHandlerEvent");
    RollcallHandlerEvent() = delete;
};
