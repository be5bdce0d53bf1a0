// A seeded, randomised run of the whole room between real client processes: the presenter,
// the assistant and two participants (and those who arrive later) do what users do, drawn
// from the catalogue by one seeded generator, and after every step every client must show
// what the room is (RoomRunChecker). A failure prints the seed, the steps so far, the shortest
// sequence that still fails and what each client showed, and saves every window's picture.
// CI runs a few fixed seeds of a bounded length in both relay modes; scripts/room-run runs
// any number of seeds and steps by hand (RoomRunByHand, which skips without its settings).
#include "ProcessHarness.h"
#include "RoomRunCatalogue.h"
#include "RoomRunner.h"
#include "RunShrinker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The length of the CI's runs.
constexpr int kCiSteps = 12;

QString stepList(const RoomRunSteps &steps)
{
    return runsteps::listed(steps);
}

// Replays each sequence in a test program of its own (this one, running its replay test), all
// side by side; the first line of each one's failure, empty where it passed.
QStringList replaySideBySide(const QString &folder, bool relayAsSent, const QList<RoomRunSteps> &candidates)
{
    // A replay that outlasts this is taken as passed (and ended), so that shrinking ends.
    constexpr int kReplayLimitMs = 30 * 60 * 1000;
    static int batch = 0;
    const QDir dir(QDir(folder).filePath(QStringLiteral("batch-%1").arg(++batch)));
    QDir().mkpath(dir.path());
    std::vector<std::unique_ptr<QProcess>> replays;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("ROOM_RUN_SEEDS"));
        environment.insert(QStringLiteral("ROOM_RUN_REPLAY"), runsteps::given(candidates.at(i)));
        environment.insert(QStringLiteral("ROOM_RUN_RELAY_AS_SENT"), relayAsSent ? QStringLiteral("1") : QStringLiteral("0"));
        environment.insert(QStringLiteral("ROOM_RUN_SIGNATURE_FILE"), dir.filePath(QStringLiteral("signature-%1").arg(i)));
        environment.insert(QStringLiteral("ROOM_RUN_SAVE_PICTURES"), QStringLiteral("0"));
        auto replay = std::make_unique<QProcess>();
        replay->setProcessEnvironment(environment);
        replay->setProcessChannelMode(QProcess::MergedChannels);
        replay->setStandardOutputFile(dir.filePath(QStringLiteral("replay-%1.log").arg(i)));
        replay->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=RoomRunByHand.StepsFromTheEnvironment"), QStringLiteral("--gtest_brief=1")});
        replays.push_back(std::move(replay));
    }
    QElapsedTimer clock;
    clock.start();
    QStringList signatures;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        QProcess &replay = *replays.at(size_t(i));
        if (!replay.waitForFinished(int(std::max<qint64>(1, kReplayLimitMs - clock.elapsed())))) {
            replay.terminate();
            replay.waitForFinished(30000);
        }
        QFile signature(dir.filePath(QStringLiteral("signature-%1").arg(i)));
        signatures << (signature.open(QIODevice::ReadOnly) ? QString::fromUtf8(signature.readAll()) : QString());
    }
    return signatures;
}

// Runs the seed; on a failure shrinks it for at most `shrinkMs` and says everything about it.
// An empty answer when the seed passed.
QString runAndReport(const QString &folder, bool relayAsSent, quint64 seed, int steps, qint64 shrinkMs, bool verbose,
                     const QStringList &leftOut = {}, int shrinkJobs = 1)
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
        const QString replayFolder = QDir(folder).filePath(QStringLiteral("seed-%1-shrink").arg(seed));
        RunShrinker shrinker([&](const QList<RoomRunSteps> &candidates) { return replaySideBySide(replayFolder, relayAsSent, candidates); },
                                 RoomRunCatalogue::familyOf, shrinkJobs, shrinkMs);
        shortest = shrinker.shrink(outcome.steps, outcome.signature());
        replays = shrinker.replays();
    }
    return QStringLiteral("room run failed: seed %1, relay %2 (replay: scripts/room-run --seed %1 --steps %3%4%11)\n"
                          "failure:\n  %5\nsteps so far:\n%6\nshortest sequence that still fails (%7 replays):\n%8\n  (%12)\n"
                          "what each client showed against the room:\n%9\npictures:\n  %10")
        .arg(seed)
        .arg(QLatin1String(relay))
        .arg(outcome.steps.size())
        .arg(relayAsSent ? QStringLiteral(" --relay-as-sent") : QString())
        .arg(outcome.failures.join(QStringLiteral("\n  ")), stepList(outcome.steps))
        .arg(replays)
        .arg(stepList(shortest), outcome.shown, outcome.pictures.join(QStringLiteral("\n  ")),
             leftOut.isEmpty() ? QString() : QStringLiteral(" --without ") + leftOut.join(QLatin1Char(',')),
             QStringLiteral("scripts/room-run%1 --replay \"%2\"").arg(relayAsSent ? QStringLiteral(" --relay-as-sent") : QString(), runsteps::given(shortest)));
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

// A run passes only with its steps done: a seed that the catalogue can draw nothing for (every
// action left out) and a replay of steps that the room allows none of both fail.
using RoomRunStepsE2eTest = ProcessHarness;

TEST_F(RoomRunStepsE2eTest, ARunWithoutItsStepsFails)
{
    struct Case
    {
        const char *name;
        std::function<RoomRunner::Outcome(RoomRunner &)> run;
        const char *failure;
    };
    const Case cases[] = {
        {"a seed with every action left out",
         [](RoomRunner &runner) {
             runner.leaveOut(RoomRunCatalogue::actions());
             return runner.runSeed(1, 2);
         },
         "the catalogue had no step to draw after 0 of 2 steps"},
        {"a replay of steps the teaching room does not allow",
         [](RoomRunner &runner) { return runner.replay({{QStringLiteral("uninvite"), QStringLiteral("alice")}}); },
         "no step was done: the model allowed none of the 1 given"},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoomRunner runner(QDir(folder()).filePath(QStringLiteral("run-%1").arg(++number)), false);
        runner.setSavePictures(false);
        const RoomRunner::Outcome outcome = c.run(runner);
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(outcome.signature(), QString::fromLatin1(c.failure)) << qPrintable(outcome.failures.join(QLatin1Char('\n')));
    }
}

using RoomRunByHand = ProcessHarness;

// scripts/room-run: ROOM_RUN_SEEDS seeds from ROOM_RUN_SEED, ROOM_RUN_STEPS steps each,
// ROOM_RUN_RELAY_AS_SENT=1 for the other relay, ROOM_RUN_SHRINK_S seconds of shrinking a failure,
// ROOM_RUN_WITHOUT actions left out (separated by commas), ROOM_RUN_SHRINK_JOBS replays side by
// side while shrinking.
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
    const int shrinkJobs = environmentNumber("ROOM_RUN_SHRINK_JOBS", 1);
    int failed = 0;
    for (int i = 0; i < seeds; ++i) {
        const QString report = runAndReport(folder(), asSent, first + quint64(i), steps, shrinkMs, verbose, leftOut, shrinkJobs);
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
// says; a step the room does not allow when its turn comes is passed over. The shrinker's
// replays write the first line of their failure (nothing where they passed) to
// ROOM_RUN_SIGNATURE_FILE and save no pictures (ROOM_RUN_SAVE_PICTURES=0).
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
    runner.setSavePictures(environmentNumber("ROOM_RUN_SAVE_PICTURES", 1) == 1);
    const RoomRunner::Outcome outcome = runner.replay(*steps);
    if (const QString path = qEnvironmentVariable("ROOM_RUN_SIGNATURE_FILE"); !path.isEmpty()) {
        QFile signature(path);
        ASSERT_TRUE(signature.open(QIODevice::WriteOnly)) << qPrintable(path);
        signature.write(outcome.signature().toUtf8());
    }
    std::printf("room run: replay, relay %s: %s after %d steps (%d passed over), %.1f s\n", asSent ? "as sent" : "stamped",
                outcome.passed ? "passed" : "FAILED", int(outcome.steps.size()), outcome.skipped, outcome.elapsedMs / 1000.0);
    EXPECT_TRUE(outcome.passed) << "failure:\n  " << qPrintable(outcome.failures.join(QStringLiteral("\n  ")))
                                << "\nsteps:\n" << qPrintable(stepList(outcome.steps))
                                << "\nwhat each client showed against the room:\n" << qPrintable(outcome.shown)
                                << "\npictures:\n  " << qPrintable(outcome.pictures.join(QStringLiteral("\n  ")));
}
