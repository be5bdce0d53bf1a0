#pragma once

#include "platform/value/Value.h"

namespace devserver {

struct RoomState;

// What the room state keeps of one room across a restart (lock, mode and fields changed,
// cells, floor and queue, vote, who shares, the current shared file, chat history, bans, the
// shared objects' contents), and back into a room nobody has entered yet.
class RoomKeeping
{
public:
    static platform::Value save(const RoomState &room);
    static void restore(RoomState &room, const platform::Value &entry);
};

} // namespace devserver
