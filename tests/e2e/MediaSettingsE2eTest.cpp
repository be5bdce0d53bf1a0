// The media settings window between two client processes: the presenter stops publishing his
// camera from the window's "Video" box, and the participant's presenter area loses his picture;
// ticking the box again brings it back.
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

using MediaSettingsE2eTest = ProcessHarness;

TEST_F(MediaSettingsE2eTest, ThePresentersVideoBoxTakesHisPictureAwayFromTheParticipantAndBringsItBack)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(presenterAreaShowsPattern(alice, true)) << server().log().constData();

    // The right-hand panel's settings box opens the window once the room has laid itself out.
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxSettings")); }, 30000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.checked(QStringLiteral("UISettingWin"), QStringLiteral("pVideo")) == true; }, 30000))
        << teacher.output().constData();
    teacher.grab(QStringLiteral("UISettingWin")).save(testsupport::picturesDir() + QStringLiteral("/MediaSettings-teacher.png"));

    ASSERT_TRUE(teacher.click(QStringLiteral("UISettingWin"), 0, QStringLiteral("pVideo")));
    EXPECT_TRUE(testsupport::waitUntil([&] { return teacher.checked(QStringLiteral("UISettingWin"), QStringLiteral("pVideo")) == false; }, 10000));
    EXPECT_TRUE(presenterAreaShowsPattern(alice, false)) << server().log().constData();

    ASSERT_TRUE(teacher.click(QStringLiteral("UISettingWin"), 0, QStringLiteral("pVideo")));
    EXPECT_TRUE(presenterAreaShowsPattern(alice, true)) << server().log().constData();
    // The room confirmed both switches: the box kept its mark.
    EXPECT_EQ(teacher.checked(QStringLiteral("UISettingWin"), QStringLiteral("pVideo")), std::optional<bool>(true));
}
