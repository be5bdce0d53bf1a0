// A seeded, randomised run of the program's frame on a real X server under openbox, with two
// monitors, a tray that comes and goes and the development server: the login view and its
// refusals, the room-password view, the language switch, each message answered by a key or a
// click, the ways back to the login view, closing the window from each view with each kept
// choice, the window's sizes and places, a monitor unplugged and plugged back, the room's tool
// windows, menus, lists and tips, its settings' closing choice and the screenshot. After every
// step the program must show what its user expects (FrameRunChecker). A failure prints the seed, the steps so far, the shortest sequence that
// still fails and what the program showed, and saves its window's picture and the logs.
// CI runs a few fixed seeds of a bounded length; scripts/frame-run runs any number of seeds and
// steps by hand (FrameRunByHand, which skips without its settings).
#include "FrameRunner.h"
#include "ProcessHarness.h"
#include "RunEntries.h"

namespace {

// The length of the CI's runs, and what they leave out (a run by hand draws it): the wall's layout
// menu of a window maximised on the small monitor opens away from its button.
constexpr int kCiSteps = 40;
const QStringList kCiLeftOut{QStringLiteral("layoutMenu")};

// The frame run's entries: a failure is shrunk in this program, one replay at a time.
RunEntries frameRun()
{
    return {.prefix = QStringLiteral("FRAME_RUN_"),
            .name = QStringLiteral("frame run"),
            .script = QStringLiteral("scripts/frame-run"),
            .shownHeading = QStringLiteral("what the program showed"),
            .runner = [](const QString &folder) { return std::make_unique<FrameRunner>(folder); }};
}

} // namespace

// The CI's fixed seeds, each a test of its own.
class FrameRunE2eTest : public ProcessHarness, public ::testing::WithParamInterface<quint64>
{
};

INSTANTIATE_TEST_SUITE_P(Seeds, FrameRunE2eTest, ::testing::Values(quint64(20), quint64(29), quint64(31)),
                         [](const auto &info) { return "seed" + std::to_string(info.param); });

TEST_P(FrameRunE2eTest, TheProgramShowsWhatItsUserExpectsAfterEveryStep)
{
    const QString report = frameRun().runAndReport(folder(), GetParam(), kCiSteps, 0, false, kCiLeftOut);
    if (report.startsWith(QLatin1String("skip: ")))
        GTEST_SKIP() << qPrintable(report);
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}

// scripts/frame-run: its seeds and its replays (RunEntries), which skip without their settings.
using FrameRunByHand = ProcessHarness;

TEST_F(FrameRunByHand, SeedsFromTheEnvironment)
{
    frameRun().seedsFromTheEnvironment(folder());
}

TEST_F(FrameRunByHand, StepsFromTheEnvironment)
{
    frameRun().stepsFromTheEnvironment(folder());
}
