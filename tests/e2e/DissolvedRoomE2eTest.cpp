// A dissolved room with real client processes: the administrator dissolves room 1001 from the
// room settings; the participant ends on the connection-error view with the word that the room
// was dissolved and the typed message, the notice's icon, "You have left the classroom." and a
// way back to the login view, and the administrator, who stays in the emptied room, is told that
// it is dissolved (a message and a line in the chat). Back on the login view the participant is
// refused (the room is dissolved), told that she has not entered, and enters again once the
// administrator has taken the dissolution back.
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

using DissolvedRoomE2eTest = ProcessHarness;

TEST_F(DissolvedRoomE2eTest, TheParticipantGoesBackToTheLoginViewAndTheAdministratorIsTold)
{
    ASSERT_TRUE(startServer());
    const QStringList english{QStringLiteral("--lang"), QStringLiteral("en_US")};
    ClientProcess &admin = startClient(QStringLiteral("admin"), QStringLiteral("1001"), english);
    ASSERT_TRUE(admin.waitInRoom()) << admin.output().constData();
    ClientProcess &alice = startClient(QStringLiteral("alice"), QStringLiteral("1001"), english);
    ASSERT_TRUE(alice.waitInRoom()) << alice.output().constData();

    const QString window = QStringLiteral("UIManageRoomWin");
    const QString dissolveBox = QStringLiteral("UIManageRoomWin_DissolveRoom");
    const QString error = QStringLiteral("UIConnectError");
    const QString login = QStringLiteral("UILogin");
    ASSERT_TRUE(testsupport::waitUntil([&] { return admin.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxRoomSettings")); }, 30000));
    ASSERT_TRUE(admin.clickOnceReachable(window, 0, dissolveBox, 10000));
    ASSERT_TRUE(admin.typeInto(QStringLiteral("UIDissolveWin"), QStringLiteral("msg"), QStringLiteral("The class is over.")));
    ASSERT_TRUE(admin.click(QStringLiteral("UIDissolveWin"), 0, QStringLiteral("confirmButton")));

    ASSERT_TRUE(alice.waitFor([&](const QJsonObject &) { return !alice.text(error, QStringLiteral("loginButton")).isNull(); }, 15000))
        << alice.output().constData() << server().log().constData();
    EXPECT_EQ(alice.text(error, QStringLiteral("reasonLine")), QStringLiteral("The room has been dissolved.\nThe class is over."));
    EXPECT_EQ(alice.text(error, QStringLiteral("closingLine")), QStringLiteral("You have left the classroom."));
    alice.grab().save(testsupport::picturesDir() + QStringLiteral("/DissolvedRoomE2e-participant.png"));

    const QString told = QStringLiteral("The room is dissolved: everybody else has left it.");
    ASSERT_TRUE(admin.waitFor([&](const QJsonObject &) { return admin.text(QStringLiteral("UIAlert"), QStringLiteral("message")) == told; }, 15000));
    admin.grab().save(testsupport::picturesDir() + QStringLiteral("/DissolvedRoomE2e-administrator.png"));
    ASSERT_TRUE(admin.click(QStringLiteral("UIAlert"), 0, QStringLiteral("btnOk")));

    // Back on the login view, the locked room refuses her: she never got in this time.
    const auto enter = [&] {
        ASSERT_TRUE(alice.click(error, 0, QStringLiteral("loginButton")));
        ASSERT_TRUE(alice.waitFor([&](const QJsonObject &) { return !alice.text(login, QStringLiteral("tiPassword")).isNull(); }, 10000));
        // The field keeps what was typed before: a user selects it and types anew.
        ASSERT_TRUE(alice.typeInto(login, QStringLiteral("tiPassword"), QString()));
        ASSERT_TRUE(alice.press(QStringLiteral("A"), true));
        ASSERT_TRUE(alice.typeInto(login, QStringLiteral("tiPassword"), QStringLiteral("alice-pass"), 0, true));
    };
    enter();
    ASSERT_TRUE(alice.waitFor([&](const QJsonObject &) {
        return alice.text(error, QStringLiteral("reasonLine")) == QStringLiteral("The room has been dissolved.");
    }, 30000)) << alice.output().constData() << server().log().constData();
    EXPECT_EQ(alice.text(error, QStringLiteral("closingLine")), QStringLiteral("You have not entered the classroom."));
    alice.grab().save(testsupport::picturesDir() + QStringLiteral("/DissolvedRoomE2e-refused.png"));

    // The administrator takes the dissolution back; the participant enters again.
    ASSERT_TRUE(admin.clickOnceReachable(window, 0, dissolveBox, 10000));
    ASSERT_TRUE(admin.waitFor([&](const QJsonObject &state) {
        return state.value(QStringLiteral("room")).toObject().value(QStringLiteral("lock")).toDouble() == 0;
    }, 15000));
    enter();
    ASSERT_TRUE(alice.waitInRoom()) << alice.output().constData() << server().log().constData();
    EXPECT_TRUE(admin.waitFor([](const QJsonObject &state) { return listsExactly(state, {QStringLiteral("alice")}); }, 15000));
}
