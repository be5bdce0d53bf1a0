/*
 * Seeded runs and replays differ only in the RunSource they build; both go through one loop in
 * run(). That loop takes a step from the source, records it, performs it and lets the world
 * settle. A failure at any stage leaves through one shared exit, which fills in the outcome and
 * gathers the evidence.
 */
#include "SeededRunner.h"

#include "support/Pictures.h"

#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

SeededRunner::Outcome SeededRunner::runSeed(quint64 seed, int steps)
{
    RunSource source = RunSource::seeded(seed, steps);
    return run(source);
}

SeededRunner::Outcome SeededRunner::replay(const RunSteps &steps)
{
    RunSource source = RunSource::replaying(steps);
    return run(source);
}

SeededRunner::Outcome SeededRunner::run(RunSource &source)
{
    Outcome outcome;
    QElapsedTimer clock;
    clock.start();
    // The counter spans seeds and replays alike, so two runs of one runner never get the same
    // folder.
    const std::unique_ptr<Run> parts = newRun(QDir(m_folder).filePath(QStringLiteral("run-%1").arg(++m_runs)), m_leftOut);
    const auto fail = [&](const Failure &failure) {
        outcome.passed = false;
        outcome.failures = failure.failures;
        outcome.shown = failure.shown;
        // Taken before the pictures and logs are saved, so their cost is not counted.
        outcome.elapsedMs = clock.elapsed();
        if (!m_savePictures)
            return outcome;
        // A failed start gives step0; a failure in the third recorded step gives step3.
        const QString prefix = QStringLiteral("%1-step%2").arg(m_pictures.arg(source.name)).arg(outcome.steps.size());
        outcome.pictures << parts->savePictures(testsupport::picturesDir(), prefix);
        // Every process's log goes beside the pictures.
        outcome.pictures << runsteps::copyLogs(parts->folder(), QDir(QStringLiteral("%1/%2-logs").arg(testsupport::picturesDir(), prefix)));
        return outcome;
    };

    if (const Failure first = parts->start(outcome); !first.failures.isEmpty())
        return fail(first);
    while (const std::optional<RunStep> step = parts->next(source, int(outcome.steps.size()), outcome.skipped)) {
        // Recorded before it is performed, so the failing step is the last one in the outcome.
        outcome.steps << *step;
        if (m_verbose)
            std::printf("  %3d %s\n", int(outcome.steps.size()), qPrintable(step->text()));
        std::fflush(stdout);
        if (const QStringList failed = parts->perform(*step); !failed.isEmpty())
            return fail({failed, parts->shown()});
        if (const Failure verdict = parts->settle(*step); !verdict.failures.isEmpty())
            return fail(verdict);
    }
    // Judged only once the source has run out without a failed step.
    if (const QString shortfall = source.shortfall(int(outcome.steps.size()), outcome.skipped); !shortfall.isEmpty())
        return fail({{shortfall}, parts->shown()});
    outcome.elapsedMs = clock.elapsed();
    return outcome;
}
