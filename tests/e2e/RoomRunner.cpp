#include "RoomRunner.h"

#include "RoomRunCatalogue.h"
#include "RoomRunChecker.h"
#include "RoomRunModel.h"
#include "RoomRunWorld.h"

#include "support/Pictures.h"

#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <random>

namespace {

// How long the room may still take to agree whole once everybody is back and it has been quiet.
constexpr int kWholeAfterReturnMs = 20000;

} // namespace

RoomRunner::RoomRunner(const QString &folder, bool relayAsSent) : m_folder(folder), m_relayAsSent(relayAsSent)
{
}

RoomRunner::Outcome RoomRunner::runSeed(quint64 seed, int steps)
{
    RunSource source = RunSource::seeded(seed, steps);
    return run(source);
}

RoomRunner::Outcome RoomRunner::replay(const RoomRunSteps &steps)
{
    RunSource source = RunSource::replaying(steps);
    return run(source);
}

RoomRunner::Outcome RoomRunner::run(RunSource &source)
{
    Outcome outcome;
    QElapsedTimer clock;
    clock.start();
    RoomRunWorld world(QDir(m_folder).filePath(QStringLiteral("run-%1").arg(++m_runs)), m_relayAsSent);
    RoomRunModel model;
    RoomRunCatalogue catalogue(world, model);
    catalogue.leaveOut(m_leftOut);
    RoomRunChecker checker(world, model);
    const auto fail = [&](const QStringList &failures, const QString &shown) {
        outcome.passed = false;
        outcome.failures = failures;
        outcome.shown = shown;
        outcome.elapsedMs = clock.elapsed();
        if (!m_savePictures)
            return outcome;
        const QString prefix = QStringLiteral("RoomRun-%1-%2-step%3").arg(source.name, m_relayAsSent ? QStringLiteral("AsSent") : QStringLiteral("Stamped"))
                                   .arg(outcome.steps.size());
        for (const QString &profile : world.running()) {
            const QString path = QStringLiteral("%1/%2-%3.png").arg(testsupport::picturesDir(), prefix, profile);
            if (world.client(profile)->grab().save(path))
                outcome.pictures << path;
        }
        // The server's and every client's log go beside the pictures.
        outcome.pictures << runsteps::copyLogs(world.folder(), QDir(QStringLiteral("%1/%2-logs").arg(testsupport::picturesDir(), prefix)));
        return outcome;
    };

    if (!world.startServer())
        return fail({QStringLiteral("the server did not start")}, {});
    for (const QString &account : RoomRunModel::startingAccounts())
        world.startClient(account, account);
    for (const QString &account : RoomRunModel::startingAccounts())
        if (!world.client(account)->waitInRoom(60000))
            return fail({QStringLiteral("%1 never entered the room").arg(account)}, QString::fromUtf8(world.client(account)->output()));
    if (RoomRunChecker::Verdict first = checker.settle(30000, true); !first.failures.isEmpty())
        return fail(QStringList{QStringLiteral("before the first step")} + first.failures, first.shown);

    while (const std::optional<RoomRunStep> step = source.next(catalogue, int(outcome.steps.size()), outcome.skipped)) {
        outcome.steps << *step;
        if (m_verbose)
            std::printf("  %3d %s\n", int(outcome.steps.size()), qPrintable(step->text()));
        std::fflush(stdout);
        if (const QString refused = catalogue.perform(*step); !refused.isEmpty()) {
            const RoomRunChecker::Verdict now = checker.settle(0, false);
            return fail({QStringLiteral("%1: %2").arg(step->action, refused)}, now.shown);
        }
        // Where the server decides when the room is back, its room must first stay the same
        // with everybody back; then all of it is compared, as after any other step.
        RoomRunChecker::Verdict verdict = checker.settle(catalogue.settleMs(*step), !catalogue.serverDecides(*step));
        if (verdict.failures.isEmpty() && catalogue.serverDecides(*step))
            verdict = checker.settle(kWholeAfterReturnMs, true);
        if (!verdict.failures.isEmpty())
            return fail(verdict.failures, verdict.shown);
    }
    if (const QString shortfall = source.shortfall(int(outcome.steps.size()), outcome.skipped); !shortfall.isEmpty())
        return fail({shortfall}, checker.settle(0, false).shown);
    outcome.elapsedMs = clock.elapsed();
    return outcome;
}
