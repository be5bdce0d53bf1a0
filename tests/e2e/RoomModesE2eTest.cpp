// Every room mode of the demo room, chosen as a presenter chooses it: teaching, discussion and
// the video wall from the mode row of his right-hand panel (and back from the wall with its
// home button), while the participant's room follows each choice. One client speaks English,
// the other Chinese; both windows are pictured in each mode.
#include "ProcessHarness.h"

#include "support/Pictures.h"

using RoomModesE2eTest = InBothRelays<ProcessHarness>;
INSTANTIATE_IN_BOTH_RELAYS(RoomModesE2eTest);

namespace {

// Whether the client's room is in that mode, with that many cells on its stage or wall (any
// number for none).
std::function<bool(const QJsonObject &)> inMode(int mode, int cells = -1)
{
    return [mode, cells](const QJsonObject &state) {
        return state.value(QStringLiteral("roomMode")).toInt(-1) == mode
               && (cells < 0 || state.value(QStringLiteral("cells")).toArray().size() == cells);
    };
}

} // namespace

TEST_P(RoomModesE2eTest, ThePresenterChoosesEachModeFromTheModeRowAndTheParticipantsRoomFollows)
{
    ASSERT_TRUE(startServer());
    ClientProcess &teacher = startClient(QStringLiteral("teacher"), QStringLiteral("1001"), {QStringLiteral("--lang"), QStringLiteral("en_US")});
    ClientProcess &alice = startClient(QStringLiteral("alice"), QStringLiteral("1001"), {QStringLiteral("--lang"), QStringLiteral("zh_CN")});
    for (ClientProcess *started : {&teacher, &alice})
        ASSERT_TRUE(started->waitFor([](const QJsonObject &state) {
            return listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
        })) << started->output().constData();
    const auto both = [&](const std::function<bool(const QJsonObject &)> &done) {
        return teacher.waitFor(done) && alice.waitFor(done);
    };
    const auto picture = [&](const char *mode) {
        for (const auto &[process, name] : {std::pair{&teacher, "teacher-en"}, std::pair{&alice, "alice-zh"}})
            process->grab().save(QStringLiteral("%1/RoomModes-%2-%3.png").arg(testsupport::picturesDir(), QLatin1String(mode),
                                                                               QLatin1String(name)));
    };

    // The room starts in teaching mode; the row offers every mode to both.
    ASSERT_TRUE(both(inMode(0)));
    for (ClientProcess *process : {&teacher, &alice})
        for (const char *button : {"tBox", "dmButton", "vmBox"})
            EXPECT_TRUE(process->hover(QStringLiteral("UIRight"), 0, QLatin1String(button))) << button;
    picture("teaching");

    // Discussion: its button opens the stage layouts; six cells.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("dmButton")));
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIVideoLayoutMenu"), 0, QStringLiteral("vl6Box")));
    ASSERT_TRUE(both(inMode(1, 6))) << server().log().constData();
    // The closed menu leaves the keyboard where it was: keys typed next do not rename the room.
    EXPECT_NE(teacher.state().value(QStringLiteral("focus")).toString().toStdString(), "tiRoomName");
    picture("discussion");

    // Teaching again from its own button.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("tBox")));
    ASSERT_TRUE(both(inMode(0))) << server().log().constData();

    // The video wall: its button opens the wall layouts; four cells.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("vmBox")));
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIVideoLayoutMenu"), 0, QStringLiteral("vl4Box")));
    ASSERT_TRUE(both(inMode(2, 4))) << server().log().constData();
    picture("wall");

    // The wall's tools take the mode row's place; their home button brings teaching back.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxHome")));
    EXPECT_TRUE(both(inMode(0))) << server().log().constData();
}
