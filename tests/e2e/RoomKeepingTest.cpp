// What a room keeps across a restart, as the room state writes and reads it.
#include "RoomKeeping.h"
#include "RoomState.h"

#include <gtest/gtest.h>

using platform::Value;

// A shared object the room's clients opened and left empty comes back as an empty object and
// is kept as one again (the host holds nothing for it, so its contents are made anew).
TEST(RoomKeeping, AnEmptySharedObjectIsKeptAgainAfterARestart)
{
    Value objects = Value::object();
    objects.set(QStringLiteral("wb_1"), Value::object());
    Value entry = Value::object();
    entry.set(QStringLiteral("sharedObjects"), objects);
    devserver::RoomState room;
    devserver::RoomKeeping::restore(room, entry);
    ASSERT_TRUE(room.objectNames.contains(QStringLiteral("wb_1")));

    const Value kept = devserver::RoomKeeping::save(room).get(QStringLiteral("sharedObjects"));
    EXPECT_TRUE(kept.get(QStringLiteral("wb_1")).isObject());
    EXPECT_EQ(kept.get(QStringLiteral("wb_1")).size(), 0);
}
