// Two classroom client processes: the presenter opens the room settings from the right-hand
// panel and turns chat approval on, and the participant's room follows it in the same window.
#include "ProcessHarness.h"

#include "support/Pictures.h"

using RoomSettingsE2eTest = ProcessHarness;

TEST_F(RoomSettingsE2eTest, APresentersSwitchInTheSettingsWindowReachesTheOtherClientsRoom)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    const QString window = QStringLiteral("UIManageRoomWin");
    const QString approval = QStringLiteral("UIManageRoomWin_ApprovalChatFlag");

    for (ClientProcess *c : {&teacher, &alice}) {
        ASSERT_TRUE(c->click(QStringLiteral("UIRight"), 0, QStringLiteral("boxRoomSettings")));
        ASSERT_TRUE(c->waitFor([&](const QJsonObject &) { return c->checked(window, approval).has_value(); }, 10000));
        EXPECT_EQ(c->checked(window, approval), false);
    }

    ASSERT_TRUE(teacher.click(window, 0, approval));
    ASSERT_EQ(teacher.checked(window, approval), true) << teacher.output().constData();
    EXPECT_TRUE(alice.waitFor([&](const QJsonObject &) { return alice.checked(window, approval) == true; }, 10000))
        << server().log().constData();
    // The presenter's box now holds the room's value, not only his click.
    EXPECT_TRUE(teacher.waitFor([&](const QJsonObject &) { return teacher.checked(window, approval) == true; }, 10000));

    teacher.grab(window).save(testsupport::picturesDir() + QStringLiteral("/RoomSettingsE2e-teacher.png"));
    alice.grab(window).save(testsupport::picturesDir() + QStringLiteral("/RoomSettingsE2e-alice.png"));

    ASSERT_TRUE(teacher.click(window, 0, approval));
    EXPECT_TRUE(alice.waitFor([&](const QJsonObject &) { return alice.checked(window, approval) == false; }, 10000));
}
