/*
 * Runs seeded test runs and replays of given steps, both steered by environment variables that
 * share a prefix. The seeds entry hands one seed after another to runAndReport, which runs it,
 * shrinks a failing sequence and returns text: empty for a pass, starting with "skip: " for a
 * machine that cannot run it, and otherwise the report. The replay entry parses a step list, runs
 * it once and can leave the failure's signature in a file. Without their variable both entries
 * skip, so a plain test run passes them by.
 */
#include "RunEntries.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Every line of `text` two spaces in, as the report's other blocks are.
QString indented(const QString &text)
{
    // The replacement reaches the lines after a line break, so the first line gets its spaces
    // separately: "a\nb" becomes "  a\n  b". It works on a copy because replace changes the string
    // it is called on.
    return QStringLiteral("  ") + QString(text).replace(QLatin1Char('\n'), QStringLiteral("\n  "));
}

} // namespace

QString RunEntries::setting(const char *name, const QString &fallback) const
{
    // The fallback stands in for a variable that is not set. One that is set but empty gives an
    // empty string.
    return qEnvironmentVariable(qPrintable(prefix + QLatin1String(name)), fallback);
}

int RunEntries::number(const char *name, int fallback) const
{
    return runsteps::environmentNumber(qPrintable(prefix + QLatin1String(name)), fallback);
}

QString RunEntries::shownAndSaved(const RunOutcome &outcome) const
{
    // The three texts are filled in by a single call, so a percent sign and digit inside the shown
    // text is not taken for a placeholder.
    return QStringLiteral("%1:\n%2\npictures and logs:\n  %3").arg(shownHeading, indented(outcome.shown), outcome.pictures.join(QStringLiteral("\n  ")));
}

QString RunEntries::runAndReport(const QString &folder, quint64 seed, int steps, qint64 shrinkMs, bool verbose, const QStringList &leftOut,
                                 int shrinkJobs) const
{
    // A folder named after the seed keeps the pictures and logs of several seeds apart.
    const std::unique_ptr<SeededRunner> seeded = runner(QDir(folder).filePath(QStringLiteral("seed-%1").arg(seed)));
    seeded->setVerbose(verbose);
    seeded->leaveOut(leftOut);
    const RunOutcome outcome = seeded->runSeed(seed, steps);
    // The second failure entry holds the reason. If it is absent the text is just the prefix,
    // which the caller still recognises as a skip.
    if (outcome.notForThisMachine)
        return QStringLiteral("skip: ") + outcome.failures.value(1);
    std::printf("%s: seed %llu%s: %s after %d steps, %.1f s\n", qPrintable(name), (unsigned long long)seed, qPrintable(variant),
                outcome.passed ? "passed" : "FAILED", int(outcome.steps.size()), outcome.elapsedMs / 1000.0);
    std::fflush(stdout);
    if (outcome.passed)
        return {};
    // Said at once: shrinking a long run takes minutes.
    std::printf("  %s\n", qPrintable(outcome.failures.join(QStringLiteral("\n  "))));
    std::fflush(stdout);
    // Starts as the whole run, so the report has a valid sequence even when nothing is shrunk. A
    // run of one step is not tried, nor is any run when the time allowed is 0.
    RunSteps shortest = outcome.steps;
    int replays = 0;
    if (shrinkMs > 0 && outcome.steps.size() > 1) {
        const QString shrinkFolder = QDir(folder).filePath(QStringLiteral("seed-%1-shrink").arg(seed));
        // Declared outside the branch because the replay function refers to it while the shrinker
        // works. One runner replays candidates one after another, so the job count is set to 1
        // there.
        std::unique_ptr<SeededRunner> replayer;
        RunShrinker::Replays replay;
        if (replaysSideBySide) {
            replay = [&](const QList<RunSteps> &candidates) { return replaysSideBySide(shrinkFolder, candidates); };
        } else {
            replayer = runner(shrinkFolder);
            replayer->setSavePictures(false);
            shrinkJobs = 1;
            replay = [&](const QList<RunSteps> &candidates) {
                QStringList signatures;
                for (const RunSteps &candidate : candidates)
                    signatures << replayer->replay(candidate).signature();
                return signatures;
            };
        }
        RunShrinker shrinker(replay, family, shrinkJobs, shrinkMs);
        // The signature goes along so that a shorter sequence counts when it fails in the same
        // way, not when it fails at all.
        shortest = shrinker.shrink(outcome.steps, outcome.signature());
        replays = shrinker.replays();
    }
    const QString without = leftOut.isEmpty() ? QString() : QStringLiteral(" --without ") + leftOut.join(QLatin1Char(','));
    // The replay command names the steps actually taken, not the number asked for: seed 7 failing
    // after 12 steps gives "--seed 7 --steps 12". What was left out is repeated, since it affects
    // the run.
    const QStringList report{
        QStringLiteral("%1 failed: seed %2%3 (replay: %4 --seed %2 --steps %5%6)")
            .arg(name, QString::number(seed), variant, script, QString::number(outcome.steps.size()), options + without),
        QStringLiteral("failure:"),
        QStringLiteral("  ") + outcome.failures.join(QStringLiteral("\n  ")),
        QStringLiteral("steps so far:"),
        runsteps::listed(outcome.steps),
        QStringLiteral("shortest sequence that still fails (%1 replays):").arg(replays),
        runsteps::listed(shortest),
        QStringLiteral("  (%1%2 --replay \"%3\")").arg(script, options, runsteps::given(shortest)),
        shownAndSaved(outcome),
    };
    return report.join(QLatin1Char('\n'));
}

void RunEntries::seedsFromTheEnvironment(const QString &folder) const
{
    const int seeds = number("SEEDS", 0);
    if (seeds <= 0)
        GTEST_SKIP() << "run by " << qPrintable(script) << " (" << qPrintable(prefix) << "SEEDS)";
    const quint64 first = setting("SEED", QStringLiteral("1")).toULongLong();
    const int steps = number("STEPS", 50);
    // Widened before multiplying, so a large number of seconds does not overflow an int. The
    // default of 300 gives 300000 ms.
    const qint64 shrinkMs = qint64(number("SHRINK_S", 300)) * 1000;
    const bool verbose = number("VERBOSE", 1) == 1;
    const QStringList leftOut = setting("WITHOUT").split(QLatin1Char(','), Qt::SkipEmptyParts);
    const int shrinkJobs = number("SHRINK_JOBS", 1);
    int failed = 0;
    for (int i = 0; i < seeds; ++i) {
        // Seeds follow one another: a first seed of 5 and a count of 3 runs 5, 6 and 7. A failing
        // seed does not stop the ones after it; they are counted and judged together at the end.
        const QString report = runAndReport(folder, first + quint64(i), steps, shrinkMs, verbose, leftOut, shrinkJobs);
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

void RunEntries::stepsFromTheEnvironment(const QString &folder) const
{
    const QString given = setting("REPLAY");
    if (given.isEmpty())
        GTEST_SKIP() << "run by " << qPrintable(script) << " --replay";
    QString wrong;
    const std::optional<RunSteps> steps = runsteps::parsed(given, &wrong);
    // Stops here on a step that cannot be read, so the replay below has a full list to work on.
    ASSERT_TRUE(steps) << "not a step: " << qPrintable(wrong);
    const std::unique_ptr<SeededRunner> replayer = runner(QDir(folder).filePath(QStringLiteral("replay")));
    replayer->setVerbose(number("VERBOSE", 1) == 1);
    replayer->setSavePictures(number("SAVE_PICTURES", 1) == 1);
    const RunOutcome outcome = replayer->replay(*steps);
    if (outcome.notForThisMachine)
        GTEST_SKIP() << qPrintable(outcome.failures.value(1));
    // Written for a pass as well as for a failure, before the result is judged. The file closes at
    // the end of this block, so its content is complete when the test ends.
    if (const QString path = setting("SIGNATURE_FILE"); !path.isEmpty()) {
        QFile signature(path);
        ASSERT_TRUE(signature.open(QIODevice::WriteOnly)) << qPrintable(path);
        signature.write(outcome.signature().toUtf8());
    }
    std::printf("%s: replay%s: %s after %d steps (%d passed over), %.1f s\n", qPrintable(name), qPrintable(variant),
                outcome.passed ? "passed" : "FAILED", int(outcome.steps.size()), outcome.skipped, outcome.elapsedMs / 1000.0);
    EXPECT_TRUE(outcome.passed) << "failure:\n  " << qPrintable(outcome.failures.join(QStringLiteral("\n  "))) << "\nsteps:\n"
                                << qPrintable(runsteps::listed(outcome.steps)) << "\n" << qPrintable(shownAndSaved(outcome));
}
