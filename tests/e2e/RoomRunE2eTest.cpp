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
#include "RunEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The length of the CI's runs.
constexpr int kCiSteps = 12;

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

// The room run's entries in the relay `relayAsSent` says: a failure is shrunk in test programs of
// their own, side by side, cutting whole families of actions first.
RunEntries roomRun(bool relayAsSent)
{
    return {.prefix = QStringLiteral("ROOM_RUN_"),
            .name = QStringLiteral("room run"),
            .script = QStringLiteral("scripts/room-run"),
            .variant = relayAsSent ? QStringLiteral(", relay as sent") : QStringLiteral(", relay stamped"),
            .options = relayAsSent ? QStringLiteral(" --relay-as-sent") : QString(),
            .shownHeading = QStringLiteral("what each client showed against the room"),
            .runner = [relayAsSent](const QString &folder) { return std::make_unique<RoomRunner>(folder, relayAsSent); },
            .replaysSideBySide = [relayAsSent](const QString &folder,
                                               const QList<RunSteps> &candidates) { return replaySideBySide(folder, relayAsSent, candidates); },
            .family = RoomRunCatalogue::familyOf};
}

// The relay the by-hand runs ask for.
RunEntries roomRunByHand()
{
    return roomRun(runsteps::environmentNumber("ROOM_RUN_RELAY_AS_SENT", 0) == 1);
}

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
    const QString report = roomRun(relayMode == ManagementRelay::AsSent).runAndReport(folder(), seed, kCiSteps, 0, false);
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

// scripts/room-run: its seeds and its replays (RunEntries), which skip without their settings,
// in the relay ROOM_RUN_RELAY_AS_SENT=1 says.
using RoomRunByHand = ProcessHarness;

TEST_F(RoomRunByHand, SeedsFromTheEnvironment)
{
    roomRunByHand().seedsFromTheEnvironment(folder());
}

TEST_F(RoomRunByHand, StepsFromTheEnvironment)
{
    roomRunByHand().stepsFromTheEnvironment(folder());
}
