#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class WhiteBoardTabHandlerEvent
{
public:
    static inline const QString ADD_TAB_HANDEREVENT = QStringLiteral("addTabHandlerEvent");
    static inline const QString DELETE_TAB_HANDEREVENT = QStringLiteral("deleteTabHandlerEvent");
    static inline const QString SELECT_TAB_HANDEREVENT = QStringLiteral("selectTabHandlerEvent");
    WhiteBoardTabHandlerEvent() = delete;
};
