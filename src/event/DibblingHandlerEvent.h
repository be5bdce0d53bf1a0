#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class DibblingHandlerEvent
{
public:
    static inline const QString DIBBLING_HANDLEREVENT = QStringLiteral("dibblingHandlerEvent");
    DibblingHandlerEvent() = delete;
};
