// A seeded, randomised run of the program's frame on a real X server under openbox, with two
// monitors, a tray that comes and goes and the development server: the login view and its
// refusals, the room-password view, the language switch, each message answered by a key or a
// click, the ways back to the login view, closing the window from each view with each kept
// choice, the window's sizes and places, a monitor unplugged and plugged back, and the room's
// tool windows and menu. After every step the program must show what its user expects
// (FrameRunChecker). A failure prints the seed, the steps so far, the shortest sequence that
// still fails and what the program showed, and saves its window's picture and the logs.
// CI runs a few fixed seeds of a bounded length; scripts/frame-run runs any number of seeds and
// steps by hand (FrameRunByHand, which skips without its settings).
#include "FrameRunner.h"
#include "ProcessHarness.h"
#include "RunShrinker.h"

#include <QDir>

#include <cstdio>

namespace {

using runsteps::environmentNumber;

// The length of the CI's runs, and what they leave out (nothing: every kind of step is drawn).
constexpr int kCiSteps = 40;
const QStringList kCiLeftOut{};

// Runs the seed; on a failure shrinks it for at most `shrinkMs` and says everything about it.
// An empty answer when the seed passed; "skip: why" where no X server can run here.
QString runAndReport(const QString &folder, quint64 seed, int steps, qint64 shrinkMs, bool verbose, const QStringList &leftOut = {})
{
    FrameRunner runner(QDir(folder).filePath(QStringLiteral("seed-%1").arg(seed)));
    runner.setVerbose(verbose);
    runner.leaveOut(leftOut);
    const FrameRunner::Outcome outcome = runner.runSeed(seed, steps);
    if (outcome.notForThisMachine)
        return QStringLiteral("skip: ") + outcome.failures.value(1);
    std::printf("frame run: seed %llu: %s after %d steps, %.1f s\n", (unsigned long long)seed, outcome.passed ? "passed" : "FAILED",
                int(outcome.steps.size()), outcome.elapsedMs / 1000.0);
    std::fflush(stdout);
    if (outcome.passed)
        return {};
    std::printf("  %s\n", qPrintable(outcome.failures.join(QStringLiteral("\n  "))));
    std::fflush(stdout);
    RunSteps shortest = outcome.steps;
    int replays = 0;
    if (shrinkMs > 0 && outcome.steps.size() > 1) {
        FrameRunner replayer(QDir(folder).filePath(QStringLiteral("seed-%1-shrink").arg(seed)));
        replayer.setSavePictures(false);
        RunShrinker shrinker([&](const RunSteps &candidate) { return replayer.replay(candidate).signature(); }, shrinkMs);
        shortest = shrinker.shrink(outcome.steps, outcome.signature());
        replays = shrinker.replays();
    }
    return QStringLiteral("frame run failed: seed %1 (replay: scripts/frame-run --seed %1 --steps %2%3)\n"
                          "failure:\n  %4\nsteps so far:\n%5\nshortest sequence that still fails (%6 replays; "
                          "scripts/frame-run --replay \"%7\"):\n%8\nwhat the program showed:\n  %9\npictures and logs:\n  %10")
        .arg(seed)
        .arg(outcome.steps.size())
        .arg(leftOut.isEmpty() ? QString() : QStringLiteral(" --without ") + leftOut.join(QLatin1Char(',')))
        .arg(outcome.failures.join(QStringLiteral("\n  ")), runsteps::listed(outcome.steps))
        .arg(replays)
        .arg(runsteps::given(shortest), runsteps::listed(shortest), outcome.shown, outcome.pictures.join(QStringLiteral("\n  ")));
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
    const QString report = runAndReport(folder(), GetParam(), kCiSteps, 0, false, kCiLeftOut);
    if (report.startsWith(QLatin1String("skip: ")))
        GTEST_SKIP() << qPrintable(report);
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}

using FrameRunByHand = ProcessHarness;

// scripts/frame-run: FRAME_RUN_SEEDS seeds from FRAME_RUN_SEED, FRAME_RUN_STEPS steps each,
// FRAME_RUN_SHRINK_S seconds of shrinking a failure, FRAME_RUN_WITHOUT actions left out.
TEST_F(FrameRunByHand, SeedsFromTheEnvironment)
{
    const int seeds = environmentNumber("FRAME_RUN_SEEDS", 0);
    if (seeds <= 0)
        GTEST_SKIP() << "run by scripts/frame-run (FRAME_RUN_SEEDS)";
    const quint64 first = qEnvironmentVariable("FRAME_RUN_SEED", QStringLiteral("1")).toULongLong();
    const int steps = environmentNumber("FRAME_RUN_STEPS", 50);
    const qint64 shrinkMs = qint64(environmentNumber("FRAME_RUN_SHRINK_S", 300)) * 1000;
    const bool verbose = environmentNumber("FRAME_RUN_VERBOSE", 1) == 1;
    const QStringList leftOut = qEnvironmentVariable("FRAME_RUN_WITHOUT").split(QLatin1Char(','), Qt::SkipEmptyParts);
    int failed = 0;
    for (int i = 0; i < seeds; ++i) {
        const QString report = runAndReport(folder(), first + quint64(i), steps, shrinkMs, verbose, leftOut);
        if (report.startsWith(QLatin1String("skip: ")))
            GTEST_SKIP() << qPrintable(report);
        if (!report.isEmpty()) {
            ++failed;
            std::printf("%s\n", qPrintable(report));
            std::fflush(stdout);
        }
    }
    EXPECT_EQ(failed, 0) << failed << " of " << seeds << " seeds failed";
}

// scripts/frame-run --replay: the steps of FRAME_RUN_REPLAY, as a failure lists them.
TEST_F(FrameRunByHand, StepsFromTheEnvironment)
{
    const QString given = qEnvironmentVariable("FRAME_RUN_REPLAY");
    if (given.isEmpty())
        GTEST_SKIP() << "run by scripts/frame-run --replay";
    QString wrong;
    const std::optional<RunSteps> steps = runsteps::parsed(given, &wrong);
    ASSERT_TRUE(steps) << "not a step: " << qPrintable(wrong);
    FrameRunner runner(QDir(folder()).filePath(QStringLiteral("replay")));
    runner.setVerbose(environmentNumber("FRAME_RUN_VERBOSE", 1) == 1);
    const FrameRunner::Outcome outcome = runner.replay(*steps);
    if (outcome.notForThisMachine)
        GTEST_SKIP() << qPrintable(outcome.failures.value(1));
    std::printf("frame run: replay: %s after %d steps (%d passed over), %.1f s\n", outcome.passed ? "passed" : "FAILED",
                int(outcome.steps.size()), outcome.skipped, outcome.elapsedMs / 1000.0);
    EXPECT_TRUE(outcome.passed) << "failure:\n  " << qPrintable(outcome.failures.join(QStringLiteral("\n  "))) << "\nsteps:\n"
                                << qPrintable(runsteps::listed(outcome.steps)) << "\nwhat the program showed:\n  " << qPrintable(outcome.shown)
                                << "\npictures and logs:\n  " << qPrintable(outcome.pictures.join(QStringLiteral("\n  ")));
}
