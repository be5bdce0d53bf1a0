/*
 * One class and one field list serve both kinds of layout change; the type string tells which
 * layout is meant.
 */
#pragma once

#include "event/ActionEvent.h"

// A new stage or video-wall layout.
#define CHANGE_LAYOUT_EVENT_FIELDS(F) \
    F(String, layout) \
    F(String, operatorID) \
    F(String, operatorType)

class ChangeLayoutEvent : public ActionEvent
{
public:
    static inline const QString CHANGE_LAYOUT_EVENT = QStringLiteral("changeLayoutEvent");
    // handlerType() maps this to "changeVideosLayoutHandlerEvent", so both spellings must change
    // together.
    static inline const QString CHANGE_VIDEOS_LAYOUT_EVENT = QStringLiteral("changeVideosLayoutEvent");

    CLASSROOM_ACTION_EVENT(ChangeLayoutEvent, CHANGE_LAYOUT_EVENT_FIELDS)
};
