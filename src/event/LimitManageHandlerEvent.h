#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class LimitManageHandlerEvent
{
public:
    static inline const QString LIMIT_MANAGE_HANDLEREVENT = QStringLiteral("limitManageHandlerEvent");
    LimitManageHandlerEvent() = delete;
};
