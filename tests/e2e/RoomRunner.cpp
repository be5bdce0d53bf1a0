#include "RoomRunner.h"

#include "RoomRunCatalogue.h"
#include "RoomRunChecker.h"
#include "RoomRunModel.h"
#include "RoomRunWorld.h"

#include "support/Pictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QElapsedTimer>

#include <cstdio>
#include <random>

namespace {

// How long the room may still take to agree whole once everybody is back and it has been quiet.
constexpr int kWholeAfterReturnMs = 20000;

} // namespace

// Where the run's steps come from: drawn from a seed, or replayed from a list.
struct RoomRunner::Source
{
    std::optional<std::mt19937_64> random;
    int count = 0;
    RoomRunSteps given;

    // The next step for the catalogue's room (empty when the run is over); `skipped` counts
    // given steps the room no longer allows.
    std::optional<RoomRunStep> next(const RoomRunCatalogue &catalogue, int done, int &skipped)
    {
        if (random) {
            if (done >= count)
                return std::nullopt;
            RoomRunStep step = catalogue.draw(*random);
            return step.action.isEmpty() ? std::nullopt : std::optional(step);
        }
        while (!given.isEmpty()) {
            const RoomRunStep step = given.takeFirst();
            if (catalogue.allows(step))
                return step;
            ++skipped;
        }
        return std::nullopt;
    }

    // Why the run is not whole once `next` has no more (empty: it is): a seed must do all its
    // steps, and a replay at least one, so that neither passes without having tried anything.
    QString shortfall(int done, int skipped) const
    {
        if (random && done < count)
            return QStringLiteral("the catalogue had no step to draw after %1 of %2 steps").arg(done).arg(count);
        if (!random && done == 0)
            return QStringLiteral("no step was done: the room allowed none of the %1 given").arg(skipped);
        return {};
    }
};

RoomRunner::RoomRunner(const QString &folder, bool relayAsSent) : m_folder(folder), m_relayAsSent(relayAsSent)
{
}

RoomRunner::Outcome RoomRunner::runSeed(quint64 seed, int steps)
{
    Source source;
    source.random.emplace(seed);
    source.count = steps;
    return run(source, QStringLiteral("seed-%1").arg(seed));
}

RoomRunner::Outcome RoomRunner::replay(const RoomRunSteps &steps)
{
    Source source;
    source.given = steps;
    return run(source, QStringLiteral("replay"));
}

RoomRunner::Outcome RoomRunner::run(Source &source, const QString &name)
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
        const QString prefix = QStringLiteral("RoomRun-%1-%2-step%3").arg(name, m_relayAsSent ? QStringLiteral("AsSent") : QStringLiteral("Stamped"))
                                   .arg(outcome.steps.size());
        for (const QString &profile : world.running()) {
            const QString path = QStringLiteral("%1/%2-%3.png").arg(testsupport::picturesDir(), prefix, profile);
            if (world.client(profile)->grab().save(path))
                outcome.pictures << path;
        }
        // The server's and every client's log go beside the pictures: the run's folder is a
        // temporary one and goes with the test.
        const QDir logs(QStringLiteral("%1/%2-logs").arg(testsupport::picturesDir(), prefix));
        QDirIterator found(world.folder(), {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext()) {
            const QString log = found.next();
            const QString copy = logs.filePath(QDir(world.folder()).relativeFilePath(log));
            QDir().mkpath(QFileInfo(copy).path());
            QFile::remove(copy);
            if (QFile::copy(log, copy))
                outcome.pictures << copy;
        }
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
