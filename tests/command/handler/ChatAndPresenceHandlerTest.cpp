/*
 * Feeds hand-built chat, arrival and leave notifications to the handler commands and checks what
 * they leave behind: chat lines, user list entries, room settings, the current presenter and ring
 * tones. A new handler object runs for each notification, so a later expectation rests on what
 * earlier calls left in the fixture's shared model, room and own user, and the order of calls
 * within a test matters. Throughout, u1 is the participant whose client is being tested.
 */
#include "command/handler/HandlerTestSupport.h"

#include "command/handler/LeaveNotifyHanderCommand.h"
#include "command/handler/MessageHandlerCommand.h"
#include "command/handler/OnlineNotifyHanderCommand.h"
#include "model/QvliveListSorts.h"
#include "model/VideoAreaView.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QWidget>

namespace {

// Name and time are fixed, so the sender's identifier alone decides whether a message counts as
// the own echo, a system message or somebody else's.
platform::Value chatNotification(const QString &sender, const QString &content)
{
    return record({{"message", record({{"sendUserID", sender}, {"sendUserName", QStringLiteral("Bob")}, {"content", content},
                                       {"fontObj", platform::Value::null()}, {"time", QStringLiteral("09:00:00")}})}});
}

} // namespace

TEST_F(RoomLogicTest, MessageHandlerSkipsTheOwnEchoAndShowsOthers)
{
    runHandler<MessageHandlerCommand>(QStringLiteral("messageHandlerEvent"), chatNotification(QStringLiteral("u1"), QStringLiteral("mine")));
    EXPECT_EQ(chat->lineCount(), 0);
    runHandler<MessageHandlerCommand>(QStringLiteral("messageHandlerEvent"), chatNotification(QStringLiteral("u2"), QStringLiteral("hello")));
    runHandler<MessageHandlerCommand>(QStringLiteral("messageHandlerEvent"), chatNotification(QStringLiteral("sendUserIDSys"), QStringLiteral("class starts")));
    // A notification without a message adds no line and must not fail, so four calls leave two
    // lines.
    runHandler<MessageHandlerCommand>(QStringLiteral("messageHandlerEvent"), record({}));
    const QStringList lines = chatLines();
    ASSERT_EQ(lines.size(), 2);
    // The sender, the says word (empty in these tables) and its colon, the text and the time.
    EXPECT_EQ(lines[0], QStringLiteral("Bob") + QChar(0xFF1A) + QStringLiteral("hello (09:00:00)"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("<Public_System>class starts (")));

    model->setShieldSystemInfoFlag(true);
    runHandler<MessageHandlerCommand>(QStringLiteral("messageHandlerEvent"), chatNotification(QStringLiteral("sendUserIDSys"), QStringLiteral("hidden")));
    EXPECT_EQ(chat->lineCount(), 2);
}

class PresenceTest : public RoomLogicTest
{
protected:
    // The settings lie beside the user in the same record, not inside it, which is how one arrival
    // can also renew the room's note or flags.
    void arrive(const platform::Value &user, std::initializer_list<std::pair<const char *, platform::Value>> settings = {})
    {
        platform::Value data = record(settings);
        data.set(QStringLiteral("user"), user);
        runHandler<OnlineNotifyHanderCommand>(QStringLiteral("onlineNotifyHandlerEvent"), data);
    }
    void leave(const platform::Value &user)
    {
        runHandler<LeaveNotifyHanderCommand>(QStringLiteral("leaveNotifyHandlerEvent"), record({{"user", user}}));
    }
};

TEST_F(PresenceTest, ASecondLoginReplacesTheFirstAndItsLateLeaveRemovesNothing)
{
    model->userList()->setSort(QvliveListSorts::userList());
    arrive(userRecord(QStringLiteral("u2"), QStringLiteral("c2")));
    arrive(userRecord(QStringLiteral("u2"), QStringLiteral("c3")));
    EXPECT_EQ(listedConnections(model->userList()), QStringList{QStringLiteral("u2/c3")});
    // The second arrival replaced c2 by c3 under the same identifier. A leave is matched by
    // connection as well, so this late one finds nothing to remove.
    leave(userRecord(QStringLiteral("u2"), QStringLiteral("c2")));
    EXPECT_EQ(listedConnections(model->userList()), QStringList{QStringLiteral("u2/c3")});
    // The listed connection leaves even when its microphone state moved on meanwhile.
    leave(userRecord(QStringLiteral("u2"), QStringLiteral("c3"), QStringLiteral("isUser"), 1, 3));
    EXPECT_TRUE(model->userList()->isEmpty());
}

// The records arrive in the reverse of the expected order, so plain appending would fail. The
// presenter comes first, then u4 with a raised hand (onMic 1, micNO 2), then u3 with the defaults
// 0 and 999999999.
TEST_F(PresenceTest, ArrivalsAreListedInTheUserListOrder)
{
    arrive(userRecord(QStringLiteral("u3"), QStringLiteral("c3")));
    arrive(userRecord(QStringLiteral("u4"), QStringLiteral("c4"), QStringLiteral("isUser"), 1, 2));
    arrive(userRecord(QStringLiteral("t1"), QStringLiteral("c5"), QStringLiteral("isServer")));
    EXPECT_EQ(listedConnections(model->userList()),
              (QStringList{QStringLiteral("t1/c5"), QStringLiteral("u4/c4"), QStringLiteral("u3/c3")}));
}

// A participant whose cell the wall kept comes back (the server restarted): the server's fresh
// record says nothing of her cell, and her entry is marked from the cell, held by hand, as the
// room data's are. One whom no cell holds is listed unmarked, whatever her record says: after a
// lost connection it is her client's copy of herself, still marked for the cell she lost.
TEST_F(PresenceTest, AnArrivalWhoseCellTheGridKeptIsListedAsItsOccupant)
{
    // A grid reduced to one occupant: it answers for the held user's identifier and for no other,
    // so u2 has a cell and u3 has none.
    struct Wall : QWidget, VideoAreaView
    {
        qvlive::UserPtr held = std::make_shared<User>();
        qvlive::UserPtr shownVideoUser(const QString &id) const override { return id == held->id() ? held : nullptr; }
        bool showsVideoUser(const QString &id) const override { return id == held->id(); }
        int shownVideoCount() const override { return 1; }
    } wall;
    wall.held->setId(QStringLiteral("u2"));
    wall.held->setPollingTime(QStringLiteral("0"));
    model->setUiVideosLayoutArea(&wall);
    // Parses the list's own entry, so the checks see what was stored and not the record that
    // arrived. An unlisted identifier gives null, which the ASSERT below catches before anything
    // is dereferenced.
    const auto listed = [&](const char *id) {
        for (const platform::Value &entry : model->userList()->items())
            if (entry.get(QStringLiteral("id")).stringOr() == QLatin1String(id))
                return User::parseObject(FieldSource(entry));
        return qvlive::UserPtr();
    };
    // Mode 2 shows the wall, so the kept cell marks u2 with "0" and videoFlag 1. In mode 0 the
    // same cell must not count, and u2's second arrival has to lose the marks the first round gave
    // her.
    for (const double mode : {2.0, 0.0}) {
        SCOPED_TRACE(mode);
        room->setRoomMode(mode);
        arrive(userRecord(QStringLiteral("u2"), QStringLiteral("c2")));
        platform::Value cellLost = userRecord(QStringLiteral("u3"), QStringLiteral("c3"));
        cellLost.set(QStringLiteral("videoFlag"), 1);
        cellLost.set(QStringLiteral("pollingTime"), QStringLiteral("0"));
        arrive(cellLost);
        ASSERT_TRUE(listed("u2") && listed("u3"));
        EXPECT_EQ(listed("u2")->pollingTime(), mode == 2 ? QStringLiteral("0") : QString());
        EXPECT_EQ(listed("u2")->videoFlag() == 1, mode == 2);
        EXPECT_EQ(listed("u3")->pollingTime(), QString());
        EXPECT_NE(listed("u3")->videoFlag(), 1);
    }
    // The wall is a local object, so the model must drop its address before the test returns.
    model->setUiVideosLayoutArea(nullptr);
}

TEST_F(PresenceTest, AnAdministratorBringsSettingsButIsNotListed)
{
    room->setNote(QStringLiteral("old"));
    arrive(userRecord(QStringLiteral("a1"), QStringLiteral("c9"), QStringLiteral("isAdmin")),
           {{"note", QStringLiteral("new note")}, {"roomMaxUsers", 50}, {"discussFlag", 1}, {"videosFlag", 1}, {"dibbling", 1}, {"callFlag", 1}});
    EXPECT_EQ(room->note(), QStringLiteral("new note"));
    EXPECT_EQ(room->roomMaxUsers(), 50);
    EXPECT_EQ(room->callFlag(), 1);
    EXPECT_TRUE(model->userList()->isEmpty());
    EXPECT_TRUE(rings.isEmpty());
}

TEST_F(PresenceTest, APresenterArrivingBecomesThePresenterAndLeavingEndsSynchronisation)
{
    const platform::Value presenter = userRecord(QStringLiteral("t1"), QStringLiteral("c5"), QStringLiteral("isServer"));
    arrive(presenter, {{"note", QStringLiteral("n")}});
    ASSERT_TRUE(model->currentServerUser());
    EXPECT_EQ(model->currentServerUser()->clientID(), QStringLiteral("c5"));
    room->setSynch(1);
    // Same presenter, other connection: synchronisation ends (1 becomes 0), but the current
    // presenter stays, because she is listed with c5 and this leave names c6. Only the leave with
    // c5 below clears her.
    leave(userRecord(QStringLiteral("t1"), QStringLiteral("c6"), QStringLiteral("isServer")));
    EXPECT_EQ(room->synch(), 0);
    EXPECT_TRUE(model->currentServerUser());
    leave(presenter);
    EXPECT_FALSE(model->currentServerUser());
}

TEST_F(PresenceTest, ThePresentersClientRingsForOthersUnlessSilenced)
{
    self->setUserType(QStringLiteral("isServer"));
    model->setRingUrl(QStringLiteral("http://web.example/ring.mp3"));
    arrive(userRecord(QStringLiteral("u2"), QStringLiteral("c2")));
    // The own arrival does not ring, so one tone remains from u2. It does renew the own connection
    // to c7, and although the record says isServer, it sets no current presenter.
    arrive(userRecord(QStringLiteral("u1"), QStringLiteral("c7"), QStringLiteral("isServer")));
    EXPECT_EQ(rings, QStringList{QStringLiteral("http://web.example/ring.mp3*1")});
    EXPECT_EQ(self->clientID(), QStringLiteral("c7"));
    EXPECT_FALSE(model->currentServerUser());
    model->setShieldEnterSoundFlag(true);
    arrive(userRecord(QStringLiteral("u3"), QStringLiteral("c3")));
    EXPECT_EQ(rings.size(), 1);
}

TEST_F(PresenceTest, TheOwnLeaveAndRecordsWithoutAUserChangeNothing)
{
    arrive(userRecord(QStringLiteral("u1"), QStringLiteral("c1")));
    leave(userRecord(QStringLiteral("u1"), QStringLiteral("c1")));
    // An empty identifier and a null user both count as no user. The own leave above is ignored
    // too, so the first arrival is still the only entry.
    arrive(record({{"id", QStringLiteral("")}}));
    leave(platform::Value::null());
    EXPECT_EQ(listedConnections(model->userList()), QStringList{QStringLiteral("u1/c1")});
}
