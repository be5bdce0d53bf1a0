// Following the presenter through the development server: the room keeps its synchronisation
// and its other changed fields for those who enter later, and the operations of the presenter
// and of an administrator reach them.
#include "ClassroomFixture.h"

#include "view/room/UIRoom.h"

#include <memory>

using platform::Value;

namespace {

const QString kSynchRoom = QStringLiteral("1001");

Value roomEvent(const QString &type, std::initializer_list<std::pair<const char *, Value>> fields)
{
    Value record = Value::object();
    record.set(QStringLiteral("red5Type"), type);
    for (const auto &[name, field] : fields)
        record.set(QString::fromLatin1(name), field);
    return record;
}

Value operation(const QString &sender, const QString &code)
{
    return roomEvent(QStringLiteral("synchOperateEvent"),
                 {{"operateUserID", sender}, {"operateCode", code}, {"operateObj", Value::null()}});
}

} // namespace

using SynchOperateE2eTest = ClassroomFixture;

TEST_F(SynchOperateE2eTest, AStudentWhoEntersLaterFollowsThePresenterAndAnAdministrator)
{
    auto teacher = joinedPeer(kSynchRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    teacher->send(roomEvent(QStringLiteral("synchEvent"), {{"synch", 1}}));
    teacher->send(roomEvent(QStringLiteral("dibblingEvent"), {{"dibbling", 1}}));
    ASSERT_TRUE(pump([&] { return !teacher->receivedOf(QStringLiteral("dibblingEvent")).isEmpty(); }));

    ASSERT_TRUE(enter(kSynchRoom, QStringLiteral("carol"), QStringLiteral("carol-pass")));
    ASSERT_TRUE(pump([&] { return inRoom(); }));
    EXPECT_EQ(model->currentRoom()->synch(), 1);
    EXPECT_EQ(model->currentRoom()->dibbling(), 1);
    auto roomView = std::make_unique<UIRoom>();
    ASSERT_EQ(roomView->shownPanel(), UIRoom::Panel::WhiteBoard);

    teacher->send(operation(QStringLiteral("1"), QStringLiteral("selectPlayer")));
    EXPECT_TRUE(pump([&] { return roomView->shownPanel() == UIRoom::Panel::Player; }));

    // An administrator, whom no user list names, leads as well; the server vouches for the sender
    // whatever the record claims.
    auto admin = joinedPeer(kSynchRoom, QStringLiteral("admin"), QStringLiteral("admin-pass"));
    admin->send(operation(QStringLiteral("someone"), QStringLiteral("selectHandwrite")));
    EXPECT_TRUE(pump([&] { return roomView->shownPanel() == UIRoom::Panel::Handwrite; }));
    EXPECT_EQ(teacher->receivedOf(QStringLiteral("synchOperateEvent")).last().get(QStringLiteral("operateUserID")).toString(),
              QStringLiteral("2"));

    // Once the presenter is gone the room no longer follows, for those present and those to come.
    teacher.reset();
    ASSERT_TRUE(pump([&] { return model->currentRoom()->synch() == 0; }));
    auto alice = joinedPeer(kSynchRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    const Value room = alice->receivedOf(QStringLiteral("loadRoomDataEvent")).last().get(QStringLiteral("room"));
    EXPECT_EQ(room.get(QStringLiteral("synch")).toNumber(), 0);
    EXPECT_EQ(room.get(QStringLiteral("dibbling")).toNumber(), 1);
}
