// The administrator manages the room from his own client's controls, as the presenter does,
// though no user list holds him and his accounts entry gives him no `roomAdmin`: the mode and
// the stage's and the wall's layouts, an invitation onto the stage, a shared file opened for the
// room and a room setting, each seen on a participant's client.
#include "ProcessHarness.h"
#include "SharedFileSteps.h"

using AdministratorE2eTest = InBothRelays<ProcessHarness>;
INSTANTIATE_IN_BOTH_RELAYS(AdministratorE2eTest);

namespace {

std::function<bool(const QJsonObject &)> inMode(int mode, int cells)
{
    return [mode, cells](const QJsonObject &state) {
        return state.value(QStringLiteral("roomMode")).toInt(-1) == mode
               && state.value(QStringLiteral("cells")).toArray().size() == cells;
    };
}

} // namespace

TEST_P(AdministratorE2eTest, TheAdministratorsControlsManageTheRoomOfTheParticipant)
{
    ASSERT_TRUE(startServer());
    ClientProcess &admin = startClient(QStringLiteral("admin"));
    ClientProcess &alice = startClient(QStringLiteral("alice"));
    for (ClientProcess *started : {&admin, &alice})
        ASSERT_TRUE(started->waitInRoom()) << started->output().constData();
    const auto both = [&](const std::function<bool(const QJsonObject &)> &done) {
        return admin.waitFor(done) && alice.waitFor(done);
    };
    const QString panel = QStringLiteral("UIRight");
    const QString menu = QStringLiteral("UIVideoLayoutMenu");

    // The stage of four cells (the mode with its layout), then of six (the layout alone).
    ASSERT_TRUE(admin.click(panel, 0, QStringLiteral("dmButton")));
    ASSERT_TRUE(admin.clickOnceReachable(menu, 0, QStringLiteral("vl4Box")));
    ASSERT_TRUE(both(inMode(1, 4))) << server().log().constData();
    ASSERT_TRUE(admin.click(panel, 0, QStringLiteral("dmButton")));
    ASSERT_TRUE(admin.clickOnceReachable(menu, 0, QStringLiteral("vl6Box")));
    ASSERT_TRUE(both(inMode(1, 6))) << server().log().constData();

    // Alice invited onto the stage from its picker.
    ASSERT_TRUE(putOnStage(admin, QStringLiteral("11")));
    EXPECT_TRUE(alice.waitFor([](const QJsonObject &state) {
        return state.value(QStringLiteral("cells")).toArray().contains(QStringLiteral("alice"));
    })) << server().log().constData();

    // A picture shared with the room becomes her whiteboard's page.
    ASSERT_TRUE(uploadPicture(admin, QStringLiteral("admin-plan.png"))) << admin.output().constData();
    ASSERT_TRUE(admin.clickOnceReachable(QStringLiteral("UIShareFileListItem"), 0, QStringLiteral("fileName")));
    EXPECT_TRUE(boardShowsRed(alice, QStringLiteral("Administrator-alice-whiteboard.png"))) << server().log().constData();
    ASSERT_TRUE(admin.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("closeBox")));

    // A room setting: chat approval, ticked in his settings window, reaches hers.
    const QString settings = QStringLiteral("UIManageRoomWin");
    const QString approval = QStringLiteral("UIManageRoomWin_ApprovalChatFlag");
    for (ClientProcess *c : {&admin, &alice}) {
        ASSERT_TRUE(c->click(panel, 0, QStringLiteral("boxRoomSettings")));
        ASSERT_TRUE(c->waitFor([&](const QJsonObject &) { return c->checked(settings, approval) == false; }));
    }
    ASSERT_TRUE(admin.click(settings, 0, approval));
    EXPECT_TRUE(alice.waitFor([&](const QJsonObject &) { return alice.checked(settings, approval) == true; }))
        << server().log().constData();
    admin.grab().save(testsupport::picturesDir() + QStringLiteral("/Administrator-admin.png"));
    for (ClientProcess *c : {&admin, &alice})
        ASSERT_TRUE(c->click(settings, 0, QStringLiteral("closeBox")));

    // The wall of four cells.
    ASSERT_TRUE(admin.click(panel, 0, QStringLiteral("vmBox")));
    ASSERT_TRUE(admin.clickOnceReachable(menu, 0, QStringLiteral("vl4Box")));
    EXPECT_TRUE(both(inMode(2, 4))) << server().log().constData();
}
