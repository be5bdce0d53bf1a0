// Two classroom client processes: the presenter opens the room settings from the right-hand
// panel and turns chat approval on, and the participant's room follows it in the same window;
// his OK beside the room password keeps the room closed; "No videos" stops the participant's
// camera and locks her camera switch until it is unticked.
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

using RoomSettingsE2eTest = InBothRelays<ProcessHarness>;
INSTANTIATE_IN_BOTH_RELAYS(RoomSettingsE2eTest);

TEST_P(RoomSettingsE2eTest, APresentersSwitchInTheSettingsWindowReachesTheOtherClientsRoom)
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

// Room 1002 has a room password: the presenter's settings window shows it (masked), so his OK
// beside it keeps it, and a participant without it is still asked for it.
TEST_P(RoomSettingsE2eTest, AManagersBareOkKeepsTheRoomClosedToAParticipantWithoutThePassword)
{
    const QString room = QStringLiteral("1002");
    const QString entry = QStringLiteral("UIRoomPassword");
    const QString field = QStringLiteral("tiRoomPassword");
    const QString window = QStringLiteral("UIManageRoomWin");
    ASSERT_TRUE(startServer());
    ClientProcess &teacher = startClient(QStringLiteral("teacher"), room);
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return !teacher.text(entry, field).isNull(); }, 60000))
        << teacher.output().constData();
    ASSERT_TRUE(teacher.typeInto(entry, field, QStringLiteral("open-sesame"), 0, true));
    ASSERT_TRUE(teacher.waitInRoom()) << teacher.output().constData();

    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxRoomSettings")); }, 30000));
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return teacher.text(window, field) == QStringLiteral("open-sesame"); }, 10000))
        << server().log().constData();
    teacher.grab(window).save(testsupport::picturesDir() + QStringLiteral("/RoomSettingsE2e-room-password.png"));
    ASSERT_TRUE(teacher.click(window, 0, QStringLiteral("confirmButton")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return server().log().contains("edited by teacher : roomPassword"); }, 10000))
        << server().log().constData();

    // Alice, without the password, is asked for it and stays out; with it she enters.
    ClientProcess &alice = startClient(QStringLiteral("alice"), room);
    ASSERT_TRUE(alice.waitFor([&](const QJsonObject &) { return !alice.text(entry, field).isNull(); }, 60000))
        << alice.output().constData();
    EXPECT_FALSE(alice.state().value(QStringLiteral("inRoom")).toBool());
    ASSERT_TRUE(alice.typeInto(entry, field, QStringLiteral("open-sesame"), 0, true));
    EXPECT_TRUE(alice.waitInRoom()) << alice.output().constData();
}

// The presenter ticks "No videos": the participant's camera stops, and her own switch is locked
// so that she cannot start it again; unticked, it comes back.
TEST_P(RoomSettingsE2eTest, TheNoVideosBoxStopsAParticipantsCameraUntilItIsUnticked)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    const QString window = QStringLiteral("UIManageRoomWin");
    const QString ban = QStringLiteral("UIUserListItem_BanAllVideo");
    const QString media = QStringLiteral("UISettingWin");
    const QString camera = QStringLiteral("pVideo");
    const auto aliceCamera = [&] { return alice.checked(media, camera); };

    ASSERT_TRUE(testsupport::waitUntil([&] { return alice.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxSettings")); }, 30000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return aliceCamera() == true; }, 30000)) << alice.output().constData();
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxRoomSettings")); }, 30000));
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return teacher.checked(window, ban) == false; }, 10000));

    ASSERT_TRUE(teacher.click(window, 0, ban));
    EXPECT_TRUE(testsupport::waitUntil([&] { return aliceCamera() == false; }, 10000)) << server().log().constData();
    EXPECT_TRUE(server().log().contains("publishVideoFlag of alice paused"));
    // The room's echo holds the presenter's box.
    EXPECT_TRUE(testsupport::waitUntil([&] { return teacher.checked(window, ban) == true; }, 10000));
    teacher.grab(window).save(testsupport::picturesDir() + QStringLiteral("/RoomSettingsE2e-no-videos.png"));

    // Her own switch is locked while the ban covers her (her pointer finds it disabled once the
    // room's ban has reached her client): her click is refused as on a disabled box, and the
    // room hears nothing from her.
    EXPECT_TRUE(testsupport::waitUntil([&] { return alice.hover(media, 0, camera).why().startsWith("disabled"); }, 10000))
        << alice.hover(media, 0, camera).why().toStdString();
    alice.grab(media).save(testsupport::picturesDir() + QStringLiteral("/RoomSettingsE2e-no-videos-participant.png"));
    EXPECT_EQ(alice.click(media, 0, camera).why(), QStringLiteral("disabled (pVideo)"));
    EXPECT_EQ(aliceCamera(), false);
    EXPECT_FALSE(server().log().contains("refused publishVideoEvent from alice"));

    ASSERT_TRUE(teacher.click(window, 0, ban));
    EXPECT_TRUE(testsupport::waitUntil([&] { return aliceCamera() == true; }, 10000)) << server().log().constData();
    EXPECT_TRUE(testsupport::waitUntil([&] { return teacher.checked(window, ban) == false; }, 10000));
}
