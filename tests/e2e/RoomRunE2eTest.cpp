// A seeded, randomised run of the whole room between real client processes: the presenter,
// the assistant and two participants (and those who arrive later) do what users do, drawn
// from the catalogue by one seeded generator, and after every step every client must show
// what the room is (RoomRunChecker). A failure prints the seed, the steps so far, the shortest
// sequence that still fails and what each client showed, and saves every window's picture.
// CI runs a few fixed seeds of a bounded length in both relay modes; scripts/room-run runs
// any number of seeds and steps by hand (RoomRunByHand, which skips without its settings).
#include "ProcessHarness.h"
#include "RunShrinker.h"
#include "RoomRunner.h"

#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// The length of the CI's runs.
constexpr int kCiSteps = 12;

QString stepList(const RoomRunSteps &steps)
{
    return runsteps::listed(steps);
}

// Runs the seed; on a failure shrinks it for at most `shrinkMs` and says everything about it.
// An empty answer when the seed passed.
QString runAndReport(const QString &folder, bool relayAsSent, quint64 seed, int steps, qint64 shrinkMs, bool verbose,
                     const QStringList &leftOut = {})
{
    RoomRunner runner(QDir(folder).filePath(QStringLiteral("seed-%1").arg(seed)), relayAsSent);
    runner.setVerbose(verbose);
    runner.leaveOut(leftOut);
    const RoomRunner::Outcome outcome = runner.runSeed(seed, steps);
    const char *relay = relayAsSent ? "as sent" : "stamped";
    std::printf("room run: seed %llu, relay %s: %s after %d steps, %.1f s\n", (unsigned long long)seed, relay,
                outcome.passed ? "passed" : "FAILED", int(outcome.steps.size()), outcome.elapsedMs / 1000.0);
    std::fflush(stdout);
    if (outcome.passed)
        return {};
    // Said at once: shrinking a long run takes minutes.
    std::printf("  %s\n", qPrintable(outcome.failures.join(QStringLiteral("\n  "))));
    std::fflush(stdout);
    RoomRunSteps shortest = outcome.steps;
    int replays = 0;
    if (shrinkMs > 0 && outcome.steps.size() > 1) {
        RoomRunner replayer(QDir(folder).filePath(QStringLiteral("seed-%1-shrink").arg(seed)), relayAsSent);
        replayer.setSavePictures(false);
        RunShrinker shrinker([&](const RoomRunSteps &candidate) { return replayer.replay(candidate).signature(); }, shrinkMs);
        shortest = shrinker.shrink(outcome.steps, outcome.signature());
        replays = shrinker.replays();
    }
    return QStringLiteral("room run failed: seed %1, relay %2 (replay: scripts/room-run --seed %1 --steps %3%4%11)\n"
                          "failure:\n  %5\nsteps so far:\n%6\nshortest sequence that still fails (%7 replays):\n%8\n"
                          "what each client showed against the room:\n%9\npictures:\n  %10")
        .arg(seed)
        .arg(QLatin1String(relay))
        .arg(outcome.steps.size())
        .arg(relayAsSent ? QStringLiteral(" --relay-as-sent") : QString())
        .arg(outcome.failures.join(QStringLiteral("\n  ")), stepList(outcome.steps))
        .arg(replays)
        .arg(stepList(shortest), outcome.shown, outcome.pictures.join(QStringLiteral("\n  ")),
             leftOut.isEmpty() ? QString() : QStringLiteral(" --without ") + leftOut.join(QLatin1Char(',')));
}

using runsteps::environmentNumber;

} // namespace

// The CI's fixed seeds, each a test of its own in both relay modes: short runs that still pass
// through modes, cells, switches, departures and arrivals.
class RoomRunE2eTest : public ProcessHarness, public ::testing::WithParamInterface<std::tuple<quint64, ManagementRelay>>
{
};

INSTANTIATE_TEST_SUITE_P(Seeds, RoomRunE2eTest, ::testing::Combine(::testing::Values(quint64(11), quint64(19)), bothRelays()),
                         [](const auto &info) {
                             return "seed" + std::to_string(std::get<0>(info.param)) + "_" + relayName(std::get<1>(info.param));
                         });

TEST_P(RoomRunE2eTest, EveryClientAgreesWithTheRoomAfterEveryStep)
{
    const auto [seed, relayMode] = GetParam();
    const QString report = runAndReport(folder(), relayMode == ManagementRelay::AsSent, seed, kCiSteps, 0, false);
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}

using RoomRunByHand = ProcessHarness;

// scripts/room-run: ROOM_RUN_SEEDS seeds from ROOM_RUN_SEED, ROOM_RUN_STEPS steps each,
// ROOM_RUN_RELAY_AS_SENT=1 for the other relay, ROOM_RUN_SHRINK_S seconds of shrinking a failure,
// ROOM_RUN_WITHOUT actions left out (separated by commas).
TEST_F(RoomRunByHand, SeedsFromTheEnvironment)
{
    const int seeds = environmentNumber("ROOM_RUN_SEEDS", 0);
    if (seeds <= 0)
        GTEST_SKIP() << "run by scripts/room-run (ROOM_RUN_SEEDS)";
    const quint64 first = qEnvironmentVariable("ROOM_RUN_SEED", QStringLiteral("1")).toULongLong();
    const int steps = environmentNumber("ROOM_RUN_STEPS", 50);
    const bool asSent = environmentNumber("ROOM_RUN_RELAY_AS_SENT", 0) == 1;
    const qint64 shrinkMs = qint64(environmentNumber("ROOM_RUN_SHRINK_S", 300)) * 1000;
    const bool verbose = environmentNumber("ROOM_RUN_VERBOSE", 1) == 1;
    const QStringList leftOut = qEnvironmentVariable("ROOM_RUN_WITHOUT").split(QLatin1Char(','), Qt::SkipEmptyParts);
    int failed = 0;
    for (int i = 0; i < seeds; ++i) {
        const QString report = runAndReport(folder(), asSent, first + quint64(i), steps, shrinkMs, verbose, leftOut);
        if (!report.isEmpty()) {
            ++failed;
            std::printf("%s\n", qPrintable(report));
            std::fflush(stdout);
        }
    }
    EXPECT_EQ(failed, 0) << failed << " of " << seeds << " seeds failed";
}

// scripts/room-run --replay: the steps of ROOM_RUN_REPLAY ("action who [number]", separated by
// semicolons, as a failure lists them), replayed as given in the relay ROOM_RUN_RELAY_AS_SENT
// says; a step the room does not allow when its turn comes is passed over.
TEST_F(RoomRunByHand, StepsFromTheEnvironment)
{
    const QString given = qEnvironmentVariable("ROOM_RUN_REPLAY");
    if (given.isEmpty())
        GTEST_SKIP() << "run by scripts/room-run --replay";
    QString wrong;
    const std::optional<RoomRunSteps> steps = runsteps::parsed(given, &wrong);
    ASSERT_TRUE(steps) << "not a step: " << qPrintable(wrong);
    const bool asSent = environmentNumber("ROOM_RUN_RELAY_AS_SENT", 0) == 1;
    RoomRunner runner(QDir(folder()).filePath(QStringLiteral("replay")), asSent);
    const RoomRunner::Outcome outcome = runner.replay(*steps);
    std::printf("room run: replay, relay %s: %s after %d steps (%d passed over), %.1f s\n", asSent ? "as sent" : "stamped",
                outcome.passed ? "passed" : "FAILED", int(outcome.steps.size()), outcome.skipped, outcome.elapsedMs / 1000.0);
    EXPECT_TRUE(outcome.passed) << "failure:\n  " << qPrintable(outcome.failures.join(QStringLiteral("\n  ")))
                                << "\nsteps:\n" << qPrintable(stepList(outcome.steps))
                                << "\nwhat each client showed against the room:\n" << qPrintable(outcome.shown)
                                << "\npictures:\n  " << qPrintable(outcome.pictures.join(QStringLiteral("\n  ")));
}
