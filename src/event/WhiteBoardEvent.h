#pragma once

#include "event/ActionEvent.h"

#include <utility>

// A whiteboard shape change. The client never sends it; the server's notification of the same
// action arrives under WHITEBOARD_SHAPECHANGE_HANDLEREVENT.
#define WHITE_BOARD_EVENT_FIELDS(F) \
    F(Object, notifyContext) \
    F(String, curOpearUserAccount)

class WhiteBoardEvent : public ActionEvent
{
public:
    static inline const QString WHITEBOARD_SHAPECHANGE_EVENT = QStringLiteral("whiteBoardShapeChangeEvent");
    static inline const QString WHITEBOARD_SHAPECHANGE_HANDLEREVENT =
        QStringLiteral("whiteBoardShapeChangeHandlerEvent");

    WhiteBoardEvent(const QString &type, const QString &account = QString(),
                    platform::Value context = platform::Value::null())
        : ActionEvent(type)
    {
        curOpearUserAccount = account;
        notifyContext = std::move(context);
    }

    // A copy keeps the account and the context.
    platform::events::EventPtr clone() const override
    {
        return std::make_shared<WhiteBoardEvent>(type(), curOpearUserAccount, notifyContext);
    }

    CLASSROOM_ACTION_EVENT_FIELDS(WHITE_BOARD_EVENT_FIELDS)
};
