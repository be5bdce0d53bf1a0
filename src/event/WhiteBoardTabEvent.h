/*
 * Expresses tab changes as four event types around one number, the tab concerned.
 */
#pragma once

#include "event/ActionEvent.h"

// Adds, deletes or selects a whiteboard tab.
#define WHITE_BOARD_TAB_EVENT_FIELDS(F) \
    F(ZeroNumber, wbCurrentTab)

class WhiteBoardTabEvent : public ActionEvent
{
public:
    static inline const QString ADD_TAB_EVENT = QStringLiteral("addTabEvent");
    static inline const QString DELETE_TAB_EVENT = QStringLiteral("deleteTabEvent");
    static inline const QString SELECT_TAB_EVENT = QStringLiteral("selectTabEvent");
    // WhiteBoardTabHandlerEvent has add, delete and select strings but none for this type.
    static inline const QString PRV_SELECT_TAB_EVENT = QStringLiteral("prvSelectTabEvent");

    CLASSROOM_ACTION_EVENT(WhiteBoardTabEvent, WHITE_BOARD_TAB_EVENT_FIELDS)
};
