#include "FrameRunner.h"

#include "FrameRunCatalogue.h"
#include "FrameRunChecker.h"
#include "FrameRunModel.h"
#include "FrameRunWorld.h"

#include "support/Pictures.h"

#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

FrameRunner::FrameRunner(const QString &folder) : m_folder(folder)
{
}

FrameRunner::Outcome FrameRunner::runSeed(quint64 seed, int steps)
{
    RunSource source = RunSource::seeded(seed, steps);
    return run(source);
}

FrameRunner::Outcome FrameRunner::replay(const RunSteps &steps)
{
    RunSource source = RunSource::replaying(steps);
    return run(source);
}

FrameRunner::Outcome FrameRunner::run(RunSource &source)
{
    Outcome outcome;
    QElapsedTimer clock;
    clock.start();
    FrameRunWorld world(QDir(m_folder).filePath(QStringLiteral("run-%1").arg(++m_runs)));
    FrameRunModel model;
    FrameRunCatalogue catalogue(world, model);
    catalogue.leaveOut(m_leftOut);
    FrameRunChecker checker(world, model);
    const auto fail = [&](const QStringList &failures, const QString &shown) {
        outcome.passed = false;
        outcome.failures = failures;
        outcome.shown = shown;
        outcome.elapsedMs = clock.elapsed();
        if (!m_savePictures)
            return outcome;
        const QString prefix = QStringLiteral("FrameRun-%1-step%2").arg(source.name).arg(outcome.steps.size());
        // The program's window as the user saw it.
        const QString screen = QStringLiteral("%1/%2-screen.png").arg(testsupport::picturesDir(), prefix);
        if (world.user().running() && world.user().grab().save(screen))
            outcome.pictures << screen;
        outcome.pictures << runsteps::copyLogs(world.folder(), QDir(QStringLiteral("%1/%2-logs").arg(testsupport::picturesDir(), prefix)));
        return outcome;
    };

    if (const QString why = world.start(); !why.isEmpty()) {
        outcome.notForThisMachine = FrameRunWorld::notForThisMachine(why);
        return fail({QStringLiteral("the desktop did not start"), why}, {});
    }
    world.startUser();
    if (FrameRunChecker::Verdict first = checker.settle(30000); !first.failures.isEmpty())
        return fail(QStringList{QStringLiteral("before the first step: ") + first.failures.value(0)} + first.failures.mid(1), first.shown);

    while (const std::optional<RunStep> step = source.next(catalogue, int(outcome.steps.size()), outcome.skipped)) {
        outcome.steps << *step;
        if (m_verbose)
            std::printf("  %3d %s\n", int(outcome.steps.size()), qPrintable(step->text()));
        std::fflush(stdout);
        if (QStringList failed = catalogue.perform(*step); !failed.isEmpty()) {
            if (!world.user().running())
                failed << QStringLiteral("the program ended (%1)").arg(world.user().ending());
            return fail(failed, checker.settle(0).shown);
        }
        const FrameRunChecker::Verdict verdict = checker.settle(catalogue.settleMs(*step));
        if (!verdict.failures.isEmpty())
            return fail(verdict.failures, verdict.shown);
        // A refusal goes by itself after a while: once seen, its going is the program's.
        if (model.alert == FrameRunModel::Alert::Refusal) {
            if (verdict.alertShown)
                model.refusalSeen = true;
            else
                model.alert = FrameRunModel::Alert::None;
        }
    }
    if (const QString shortfall = source.shortfall(int(outcome.steps.size()), outcome.skipped); !shortfall.isEmpty())
        return fail({shortfall}, checker.settle(0).shown);
    outcome.elapsedMs = clock.elapsed();
    return outcome;
}
