/*
 * Four handwriting event types share one class and one field list, so a receiver has to look at
 * the type to know what an event stands for.
 */
#pragma once

#include "event/ActionEvent.h"

// Handwriting photographs and their results.
#define HANDWRITE_EVENT_FIELDS(F) \
    F(Object, user) \
    F(Int, openHandwrite) \
    F(String, sendUserID) \
    F(String, acceptUserID) \
    F(Object, shareFile) \
    F(String, error)

class HandwriteEvent : public ActionEvent
{
public:
    static inline const QString HANDWRITE_EVENT = QStringLiteral("handwriteEvent");
    static inline const QString PHOTOGRAPH_HANDWRITE_EVENT = QStringLiteral("photographHandwriteEvent");
    static inline const QString SAVE_HANDWRITE_EVENT = QStringLiteral("saveHandwriteEvent");
    // "Event" occurs once, at the end, so handlerType() yields "errorHandwriteHandlerEvent".
    static inline const QString ERROR_HANDWRITE_EVENT = QStringLiteral("errorHandwriteEvent");

    CLASSROOM_ACTION_EVENT(HandwriteEvent, HANDWRITE_EVENT_FIELDS)
};
