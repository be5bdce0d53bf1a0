// Which management controls are live for each role, across the views that offer them: the
// presenter and the administrator as a server that grants nothing in its records gives them
// (`roomAdmin` 0), an assistant (`roomAdmin` 1) and a participant. The room-data merge and the
// user records of another server must not take the right from the presenter or the
// administrator, so every view asks the one rule of the management right.
#include "PanelFixture.h"

#include "event/ChangeModeEvent.h"
#include "video/layout/UIVideoLayoutMenu.h"
#include "view/manageroom/UIManageRoomWin.h"
#include "view/right/PanelToolButton.h"
#include "view/right/UIRight.h"
#include "view/room/UIAppMenu.h"
#include "view/room/UITop.h"
#include "view/userlist/UIUserListItem.h"

#include <QCheckBox>
#include <QLabel>

namespace {

class ManagementRightTableTest : public PanelTest
{
protected:
    void TearDown() override
    {
        UIManageRoomWin::close();
        PanelTest::TearDown();
    }
};

TEST_F(ManagementRightTableTest, TheManagementControlsAreLiveForThePresenterTheAdministratorAndAnAssistant)
{
    const struct {
        const char *who;
        const char *type;
        double roomAdmin;
        bool manages;
    } roles[] = {
        {"presenter", "isServer", 0, true},
        {"administrator", "isAdmin", 0, true},
        {"assistant", "isUser", 1, true},
        {"participant", "isUser", 0, false},
    };
    config = {{"limitShareFile", QStringLiteral("1")}};
    model->setCurrentPlatform(QStringLiteral("1"));
    room->setDiscussFlag(1);
    room->setVideosFlag(1);
    room->setRoomMode(1);
    auto modes = capture(QStringLiteral("changeModeEvent"));
    UIRight panel;
    UIAppMenu appMenu;
    UIUserListItem row;
    row.setData(entry(QStringLiteral("u2"), QStringLiteral("Bob")));
    UIVideoLayoutMenu *layouts = UIVideoLayoutMenu::showUnder(VideoLayoutFamily::Wall, nullptr, nullptr);
    ASSERT_NE(layouts, nullptr);

    for (const auto &role : roles) {
        SCOPED_TRACE(role.who);
        auto user = makeUser(QStringLiteral("u1"), QStringLiteral("Ann"), QString::fromLatin1(role.type));
        user->setRoomAdmin(role.roomAdmin);
        model->setCurrentUser(user);
        room->setRoomMode(1);
        UIManageRoomWin *settings = UIManageRoomWin::show();

        const struct { const char *control; bool live; } seen[] = {
            {"mode row's hand", panel.modeButton(QStringLiteral("tBox"))->cursor().shape() == Qt::PointingHandCursor},
            {"stage invite", !panel.modeButton(QStringLiteral("daButton"))->isHidden()},
            {"wall invite", panel.toolButton(QStringLiteral("boxInvite"))->isEnabled()},
            {"wall home", panel.toolButton(QStringLiteral("boxHome"))->isEnabled()},
            {"wall layout", panel.toolButton(QStringLiteral("boxLayout"))->isEnabled()},
            {"shared files (limited)", panel.toolButton(QStringLiteral("boxShareFile"))->isEnabled()},
            {"opening a shared file", model->mayOpenShareFile()},
            {"vote row", !appMenu.rowGrey(UIAppMenu::Vote)},
            {"roll call row", !appMenu.rowGrey(UIAppMenu::Rollcall)},
            {"room name", UITop::canEditRoomName()},
            {"room lock", settings->checkBox(QStringLiteral("UIManageRoomWin_Lock"))->isEnabled()},
            {"user row's floor", row.icon(UIUserListItem::HandPage)->cursor().shape() == Qt::PointingHandCursor},
        };
        for (const auto &control : seen)
            EXPECT_EQ(control.live, role.manages) << control.control;

        // A layout row asks for the wall only for a manager (a manager's row turns this client's
        // room to the wall at once: discussion again for the next role).
        modes->clear();
        layouts->clickRow(QStringLiteral("4"));
        EXPECT_EQ(modes->size(), role.manages ? 1 : 0);
        UIManageRoomWin::close();
    }
    delete layouts;
}

} // namespace
