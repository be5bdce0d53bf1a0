#pragma once

#include "DevServerProcess.h"
#include "RoomStateCodec.h"

#include <QFile>

// What the development server has written of its rooms so far: a kill takes with it what it had
// not written yet, so a test about what the server keeps waits on this. Null while the file is
// missing or not whole.
inline platform::Value keptRoomState(const DevServerProcess &server)
{
    QFile file(server.roomStateFile());
    if (!file.open(QIODevice::ReadOnly))
        return platform::Value::null();
    const auto decoded = devserver::RoomStateCodec::decode(file.readAll());
    return decoded.ok() ? decoded.state : platform::Value::null();
}
