// The presenter picks a participant for the video wall in the wall picker of his own client:
// the pick goes through the development server, and the participant's client puts his camera
// into its wall.
#include "ProcessHarness.h"

#include "support/Pictures.h"

using PickerE2eTest = ProcessHarness;

TEST_F(PickerE2eTest, ThePresenterHoldsAParticipantOnTheWallAndTheOtherClientShowsHisCamera)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    const auto bothListed = [](const QJsonObject &state) {
        return listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
    };
    ASSERT_TRUE(teacher.waitFor(bothListed)) << qPrintable(teacher.users().join(QLatin1Char(',')));

    // The one-cell wall from the panel's wall mode menu.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("vmBox")));
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIVideoLayoutMenu"), 0, QStringLiteral("vl1Box")));
    const auto onWall = [](const QJsonObject &state) { return state.value(QStringLiteral("roomMode")).toInt() == 2; };
    ASSERT_TRUE(alice.waitFor(onWall)) << server().log().constData();
    ASSERT_TRUE(teacher.waitFor(onWall));
    EXPECT_FALSE(showsTestPattern(alice.grab(QStringLiteral("UIVideosLayoutArea"))));

    // The invite box opens the picker; Alice (id 11) is ticked in it.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxInvite")));
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) {
        return teacher.click(QStringLiteral("UIUsersListWin"), 0, QStringLiteral("usersWinItem_11/cbID"));
    }));

    QImage wall;
    const bool shown = testsupport::waitUntil(
        [&] {
            wall = alice.grab(QStringLiteral("UIVideosLayoutArea"));
            return showsTestPattern(wall);
        },
        30000);
    wall.save(testsupport::picturesDir() + QStringLiteral("/Picker-alice-wall.png"));
    teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/Picker-teacher.png"));
    EXPECT_TRUE(shown) << "Alice's wall never showed her camera\n" << server().log().constData();
}
