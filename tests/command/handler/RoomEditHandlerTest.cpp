// The server's echoes of room edits, screen locks and monitoring: the room takes the value.

#include "command/handler/HandlerTestSupport.h"

#include "command/handler/RoomEditHandlerCommand.h"
#include "vo/Room.h"

#include <cmath>

using platform::Value;

class RoomEditHandlerTest : public RoomLogicTest
{
protected:
    void edit(const char *type, const platform::Value &notification)
    {
        runHandler<RoomEditHandlerCommand>(QString::fromLatin1(type), notification);
    }
};

TEST_F(RoomEditHandlerTest, EchoesSetTheirRoomFieldAndAnEditNeverTouchesAnythingElse)
{
    const auto room = model->currentRoom();
    ASSERT_TRUE(room);
    edit("editRoomHandlerEvent", record({{"editType", "approvalChatFlag"}, {"editData", "1"}}));
    edit("editRoomHandlerEvent", record({{"editType", "onlyToAdminChatFlag"}, {"editData", "1"}}));
    edit("editRoomHandlerEvent", record({{"editType", "roomName"}, {"editData", "Maths"}}));
    edit("sysLockHandlerEvent", record({{"sysLock", 1}}));
    edit("monitorHandlerEvent", record({{"monitoringFlag", 1}}));
    EXPECT_EQ(room->approvalChatFlag(), 1);
    EXPECT_EQ(room->onlyToAdminChatFlag(), 1);
    EXPECT_EQ(room->roomName(), QStringLiteral("Maths"));
    EXPECT_EQ(room->sysLock(), 1);
    EXPECT_EQ(room->monitoringFlag(), 1);

    // Fields that are no room switch of this kind stay as they are; a missing value reads NaN.
    edit("editRoomHandlerEvent", record({{"editType", "lock"}, {"editData", "1"}}));
    edit("editRoomHandlerEvent", record({{"editType", "roomPassword"}, {"editData", "x"}}));
    EXPECT_EQ(room->lock(), 0);
    edit("monitorHandlerEvent", record({}));
    EXPECT_TRUE(std::isnan(room->monitoringFlag()));
}
