/*
 * Describes a drag by two user records and two numbers, one of each for the dragged and the target
 * side.
 */
#pragma once

#include "event/ActionEvent.h"

// A video dragged onto another cell.
#define DRAG_VIDEO_EVENT_FIELDS(F) \
    F(Object, dragUser) \
    F(Object, targetUser) \
    F(Number, dragNum) \
    F(Number, targetNum)

class DragVideoEvent : public ActionEvent
{
public:
    static inline const QString DRAG_VIDEO_EVENT = QStringLiteral("dragVideoEvent");

    CLASSROOM_ACTION_EVENT(DragVideoEvent, DRAG_VIDEO_EVENT_FIELDS)
};
