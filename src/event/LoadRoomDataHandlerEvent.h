#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class LoadRoomDataHandlerEvent
{
public:
    static inline const QString LOAD_ROOM_DATA_HANDLEREVENT = QStringLiteral("loadRoomDataHandlerEvent");
    LoadRoomDataHandlerEvent() = delete;
};
