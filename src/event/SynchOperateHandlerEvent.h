#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class SynchOperateHandlerEvent
{
public:
    static inline const QString SYNCH_OPERATE_HANDLEREVENT = QStringLiteral("synchOperateHandlerEvent");
    SynchOperateHandlerEvent() = delete;
};
