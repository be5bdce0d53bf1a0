#pragma once

#include "DevServerProcess.h"
#include "RoomStateStore.h"

#include <QFileInfo>

// What the development server has written of its rooms so far (its snapshot and the journal
// since): a test about what the server keeps reads it. Null while nothing is written or what
// is there is not whole.
inline platform::Value keptRoomState(const DevServerProcess &server)
{
    const QString folder = QFileInfo(server.roomStateFile()).absolutePath();
    const platform::Value state = devserver::RoomStateStore::read(folder);
    return state.isObject() && !state.fields().isEmpty() ? state : platform::Value::null();
}
