#include "command/handler/HandlerTestSupport.h"

#include "command/handler/LoadRoomDataHanderCommand.h"
#include "model/ManagementRight.h"

namespace {

void loadRoomData(const platform::Value &data)
{
    runHandler<LoadRoomDataHanderCommand>(QStringLiteral("loadRoomDataHandlerEvent"), data);
}

qvlive::UserPtr userWithId(const QString &id)
{
    auto user = std::make_shared<User>();
    user->setId(id);
    return user;
}

} // namespace

TEST_F(RoomLogicTest, ThePresentersOwnClientKeepsItsPresenterFromRoomData)
{
    self->setUserType(QStringLiteral("isServer"));
    const auto known = userWithId(QStringLiteral("u1"));
    model->setCurrentServerUser(known);
    loadRoomData(record({{"serverUser", record({{"id", QStringLiteral("t9")}, {"userType", QStringLiteral("isServer")}})}}));
    EXPECT_EQ(model->currentServerUser(), known);

    // Room data without a presenter forgets the presenter on every client.
    loadRoomData(record({}));
    EXPECT_FALSE(model->currentServerUser());
}

TEST_F(RoomLogicTest, RoomDataEndsOnlyTheOwnMicrophoneAndNeverSwitchesTheBandwidthModeOff)
{
    model->setCbBandwidthMode(true);
    self->setOnMic(1);
    model->setCurrentMicUser(userWithId(QStringLiteral("u7")));
    loadRoomData(record({{"room", record({{"id", QStringLiteral("42")}, {"bandwidthMode", 0}})}}));
    EXPECT_TRUE(model->cbBandwidthMode());
    EXPECT_FALSE(model->currentMicUser());
    EXPECT_EQ(self->onMic(), 1) << "another speaker's end leaves the own microphone state";

    model->setCurrentMicUser(userWithId(QStringLiteral("u1")));
    loadRoomData(record({{"room", record({{"id", QStringLiteral("42")}})}}));
    EXPECT_FALSE(model->currentMicUser());
    EXPECT_EQ(self->onMic(), 0);
}

TEST_F(RoomLogicTest, RoomDataWithAnEmptyRoomIdentifierKeepsTheRoomAndRights)
{
    room->setBufferTime(7);
    self->setRoomAdmin(1);
    loadRoomData(record({{"room", record({{"id", QStringLiteral("")}, {"bufferTime", 99}})}, {"user", record({{"roomAdmin", 0}})}}));
    EXPECT_EQ(model->currentRoom(), room);
    EXPECT_EQ(self->roomAdmin(), 1);
    EXPECT_TRUE(model->loadRoomDataFlag());
}

// Room data as a server that grants nothing sends it (`roomAdmin` 0 in the user's record): the
// field follows the room data, but the presenter and an administrator keep the management
// right by their role; an assistant's right follows the room data.
TEST_F(RoomLogicTest, RoomDataWithoutTheGrantLeavesThePresenterAndTheAdministratorTheirRight)
{
    const struct { const char *type; bool manages; } cases[] = {
        {"isServer", true}, {"isAdmin", true}, {"isUser", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        self->setUserType(QString::fromLatin1(c.type));
        self->setRoomAdmin(1);
        loadRoomData(record({{"room", record({{"id", QStringLiteral("42")}})}, {"user", record({{"roomAdmin", 0}})}}));
        EXPECT_EQ(self->roomAdmin(), 0);
        EXPECT_EQ(ManagementRight::holds(self), c.manages);
    }
}
