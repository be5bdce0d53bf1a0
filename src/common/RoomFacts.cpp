/*
 * Keeps one process-wide pointer to the room's facts, with a default object as fallback.
 */
#include "common/RoomFacts.h"

namespace {

const RoomFacts s_startingValues;
const RoomFacts *s_installed = nullptr;

} // namespace

void RoomFacts::install(const RoomFacts *facts)
{
    s_installed = facts;
}

const RoomFacts &RoomFacts::current()
{
    return s_installed ? *s_installed : s_startingValues;
}
