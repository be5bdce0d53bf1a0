#pragma once

#include "platform/value/Value.h"

namespace devserver {

struct RoomState;

// What the room state keeps of one room across a restart (lock, mode and fields changed,
// cells, floor and queue, vote, who shares, the current shared file, chat history, bans, the
// shared objects' contents), and back into a room nobody has entered yet. A kept room is
// outside input when it comes back: it is taken no larger than the live room holds it.
class RoomKeeping
{
public:
    // The chat lines a room hands to later arrivals, the newest.
    static constexpr int kMaxHistory = 100;
    // The shared objects whose contents a room keeps, and the slots kept of each: a room's
    // clients open its whiteboards' objects, a page slot each.
    static constexpr int kMaxObjects = 16;
    static constexpr int kMaxSlots = 64;

    static platform::Value save(const RoomState &room);
    static void restore(RoomState &room, const platform::Value &entry);
};

} // namespace devserver
