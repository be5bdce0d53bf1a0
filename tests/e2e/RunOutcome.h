#pragma once

#include "RunStep.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <optional>
#include <random>

// What a seeded run (the room run, the frame run) ended with.
struct RunOutcome
{
    bool passed = true;
    RunSteps steps;             // the steps done, the failing one last
    int skipped = 0;            // replayed steps the run's model no longer allowed
    QStringList failures;       // what failed (the first line is the failure's signature)
    QString shown;              // what the programs showed against what was expected
    QStringList pictures;       // the saved pictures of the windows, and the logs
    qint64 elapsedMs = 0;
    bool notForThisMachine = false;     // the world cannot run here (no X server for the frame run)
    QString signature() const { return failures.value(0); }
};

// Where a run's steps come from: drawn from a seed, or replayed from a list. `Catalogue` draws
// a step its model allows (an empty action when none) and tells whether it allows a given one.
struct RunSource
{
    std::optional<std::mt19937_64> random;
    int count = 0;
    RunSteps given;
    QString name;       // "seed-N" or "replay", for the pictures' names

    static RunSource seeded(quint64 seed, int steps)
    {
        RunSource source;
        source.random.emplace(seed);
        source.count = steps;
        source.name = QStringLiteral("seed-%1").arg(seed);
        return source;
    }
    static RunSource replaying(const RunSteps &steps)
    {
        RunSource source;
        source.given = steps;
        source.name = QStringLiteral("replay");
        return source;
    }

    // The next step (none when the run is over); `skipped` counts given steps the model no
    // longer allows.
    template<typename Catalogue>
    std::optional<RunStep> next(const Catalogue &catalogue, int done, int &skipped)
    {
        if (random) {
            if (done >= count)
                return std::nullopt;
            RunStep step = catalogue.draw(*random);
            return step.action.isEmpty() ? std::nullopt : std::optional(step);
        }
        while (!given.isEmpty()) {
            const RunStep step = given.takeFirst();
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
            return QStringLiteral("no step was done: the model allowed none of the %1 given").arg(skipped);
        return {};
    }
};

namespace runsteps {

// Copies every log under `folder` to `logs` (the same paths below it), the pictures' folder
// beside a failure's pictures: the run's folder is a temporary one and goes with the test.
// The copies' paths.
inline QStringList copyLogs(const QString &folder, const QDir &logs)
{
    QStringList copies;
    QDirIterator found(folder, {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString log = found.next();
        const QString copy = logs.filePath(QDir(folder).relativeFilePath(log));
        QDir().mkpath(QFileInfo(copy).path());
        QFile::remove(copy);
        if (QFile::copy(log, copy))
            copies << copy;
    }
    return copies;
}

} // namespace runsteps
