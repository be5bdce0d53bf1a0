// The shared player between two client processes: the presenter opens the room's sound file from
// the shared-file window and the participant's player page plays it, its time moving, from the
// file the development server serves.
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

using SharedPlayerE2eTest = ProcessHarness;

TEST_F(SharedPlayerE2eTest, ThePresenterOpensASoundFileAndTheParticipantHearsItPlay)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) {
        return listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
    }));

    // The right-hand panel shows once the room has laid itself out.
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")); }, 30000));
    // The room's public files: open their section, then the sound file (once the opened section
    // has laid its row out: clicked until the presenter's own player shows the file's length).
    ASSERT_TRUE(teacher.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("publicHeader")));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return teacher.text(QStringLiteral("UIShareFileWin"), QStringLiteral("fileName")).contains(QStringLiteral("listening-exercise"));
    }, 30000)) << teacher.output().constData();
    bool opened = false;
    for (int attempt = 0; attempt < 10 && !opened; ++attempt)
        opened = teacher.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("fileName"))
            && testsupport::waitUntil([&] {
                   return teacher.text(QStringLiteral("UIPlayer"), QStringLiteral("totalTimeLabel")) == QLatin1String("00:24");
               }, 3000);
    ASSERT_TRUE(opened) << teacher.output().constData();

    // The participant's player counts the time up from 00:00 as the sound plays.
    const auto playedPast = [&](ClientProcess &process, const QString &time) {
        return testsupport::waitUntil([&] {
            const QString shown = process.text(QStringLiteral("UIPlayer"), QStringLiteral("currentTimeLabel"));
            return !shown.isEmpty() && shown >= time;
        }, 30000);
    };
    EXPECT_TRUE(playedPast(alice, QStringLiteral("00:02")))
        << qPrintable(alice.text(QStringLiteral("UIPlayer"), QStringLiteral("currentTimeLabel"))) << alice.output().constData();
    EXPECT_EQ(alice.text(QStringLiteral("UIPlayer"), QStringLiteral("totalTimeLabel")), QStringLiteral("00:24"));
    EXPECT_TRUE(playedPast(teacher, QStringLiteral("00:01")));
    alice.grab(QStringLiteral("UIPlayer")).save(testsupport::picturesDir() + QStringLiteral("/SharedPlayer-alice.png"));
}
