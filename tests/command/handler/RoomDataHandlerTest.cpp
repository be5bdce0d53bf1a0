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

// A cell's record is the one the manager sent when he put her in: her camera and microphone
// switches since then are in the user list, and a late arrival's cell takes them from there.
TEST_F(RoomLogicTest, RoomDataCellsTakeTheSwitchesOfTheUserListNotThoseOfWhenTheyWerePutIn)
{
    const auto cell = [](const char *id, double video, double audio) {
        return record({{"id", QString::fromLatin1(id)}, {"videoIndex", 1}, {"publishVideoFlag", video},
                       {"publishAudioFlag", audio}, {"limitVideoFlag", 1}});
    };
    const auto listed = record({{"id", QStringLiteral("11")}, {"publishVideoFlag", 0}, {"publishAudioFlag", 1},
                                {"limitVideoFlag", 0}});
    loadRoomData(record({{"roomVideoList", platform::Value(QList<platform::Value>{cell("11", 1, 0), cell("12", 1, 1)})},
                         {"roomUserList", platform::Value(QList<platform::Value>{listed})}}));
    const auto cells = model->videoList();
    ASSERT_EQ(cells->size(), 2);
    const platform::Value alice = cells->at(0);
    EXPECT_EQ(alice.get(QStringLiteral("publishVideoFlag")).toNumber(), 0);
    EXPECT_EQ(alice.get(QStringLiteral("publishAudioFlag")).toNumber(), 1);
    EXPECT_EQ(alice.get(QStringLiteral("limitVideoFlag")).toNumber(), 0);
    EXPECT_EQ(alice.get(QStringLiteral("videoIndex")).toNumber(), 1) << "the cell stays hers";
    // Somebody the list does not know keeps the cell's record as it came.
    EXPECT_EQ(cells->at(1).get(QStringLiteral("publishVideoFlag")).toNumber(), 1);
}

// The user records of room data say nothing of the cells (a server need not, and the
// development server does not), or the wrong thing (one who lost her cell with her connection
// comes back with her own record still marked): on the stage and the wall the user list marks who
// the cells hold, held by hand ("0") or by the polling, as a new layout does, and nobody else;
// teaching mode has no cells. The picker's rows, copies of these records, tick from them.
TEST_F(RoomLogicTest, RoomDataMarksTheCellsOccupantsInTheUserListOnTheStageAndTheWall)
{
    const auto cell = [](const char *id, const char *pollingTime) {
        return record({{"id", QString::fromLatin1(id)}, {"videoIndex", 1}, {"pollingTime", QString::fromLatin1(pollingTime)},
                       {"videoFlag", 0}});
    };
    const auto listed = [](const char *id) { return record({{"id", QString::fromLatin1(id)}, {"name", QString::fromLatin1(id)}}); };
    const platform::Value cellLost = record({{"id", QStringLiteral("13")}, {"name", QStringLiteral("13")}, {"videoFlag", 1},
                                             {"pollingTime", QStringLiteral("0")}});
    const struct { double mode; bool marked; } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        loadRoomData(record({{"room", record({{"id", QStringLiteral("42")}, {"roomMode", c.mode}})},
                             {"roomVideoList", platform::Value(QList<platform::Value>{cell("11", "0"), cell("12", "1700000000000")})},
                             {"roomUserList", platform::Value(QList<platform::Value>{listed("11"), listed("12"), cellLost})}}));
        const auto entry = [&](const char *id) {
            for (const platform::Value &user : model->userList()->items())
                if (user.get(QStringLiteral("id")).stringOr() == QLatin1String(id))
                    return User::parseObject(FieldSource(user));
            return qvlive::UserPtr();
        };
        ASSERT_TRUE(entry("11") && entry("12") && entry("13"));
        EXPECT_EQ(entry("11")->pollingTime(), c.marked ? QStringLiteral("0") : QString());
        EXPECT_EQ(entry("11")->videoFlag() == 1, c.marked);
        EXPECT_EQ(entry("12")->pollingTime(), c.marked ? QStringLiteral("1700000000000") : QString());
        EXPECT_EQ(entry("13")->pollingTime(), QString()) << "in no cell";
        EXPECT_NE(entry("13")->videoFlag(), 1);
    }
}

// After a return the own hand is where the server has it: one that lost the room after a
// restart has it down, although the wall had put it up.
TEST_F(RoomLogicTest, RoomDataPutsTheOwnHandWhereTheServerHasIt)
{
    self->setOnMic(2);
    self->setMicNO(3);
    loadRoomData(record({{"room", record({{"id", QStringLiteral("42")}})},
                         {"user", record({{"onMic", 0}, {"micNO", 999999999.0}})}}));
    EXPECT_EQ(self->onMic(), 0);
    EXPECT_EQ(self->micNO(), 999999999.0);
}

// Room data that name the file the client already holds (a return after a lost connection or a
// restart) keep its record, so that the player goes on where it is; another file, or none,
// replaces it.
TEST_F(RoomLogicTest, RoomDataKeepTheSharedFileTheClientHoldsAndReplaceAnother)
{
    const auto file = [](const char *id, const char *url) {
        return record({{"id", QString::fromLatin1(id)}, {"fileType", QStringLiteral("mp3")}, {"url", QString::fromLatin1(url)}});
    };
    loadRoomData(record({{"currentShareFile", file("7", "http://files/a.mp3")}}));
    const auto held = model->currentShareFile();
    ASSERT_TRUE(held);
    loadRoomData(record({{"currentShareFile", file("7", "http://files/a.mp3")}}));
    EXPECT_EQ(model->currentShareFile(), held);
    loadRoomData(record({{"currentShareFile", file("7", "http://files/b.mp3")}}));
    EXPECT_NE(model->currentShareFile(), held);
    EXPECT_EQ(model->currentShareFile()->url(), QStringLiteral("http://files/b.mp3"));
    loadRoomData(record({}));
    EXPECT_FALSE(model->currentShareFile());
}
