#pragma once

#include "RunStep.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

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
