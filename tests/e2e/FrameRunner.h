#pragma once

#include "RunOutcome.h"

#include <QString>
#include <QStringList>

// Runs the program's frame: the X server with its window manager, the development server and
// the user's program at the login view, then step after step, each checked once the program
// has had its time (FrameRunChecker). The steps come from a seed (every choice drawn from one
// std::mt19937_64, so that a seed replays its run) or are replayed as given (the shrinker's
// shorter sequences; a replayed step that the model no longer allows is passed over). It stops
// at the first failure and saves the screen's picture and the logs.
class FrameRunner
{
public:
    explicit FrameRunner(const QString &folder);

    struct Outcome : RunOutcome
    {
        bool notForThisMachine = false;     // no X server can run here (see DummyXServer)
    };
    Outcome runSeed(quint64 seed, int steps);
    Outcome replay(const RunSteps &steps);
    void setSavePictures(bool save) { m_savePictures = save; }
    void leaveOut(const QStringList &actions) { m_leftOut = actions; }
    void setVerbose(bool verbose) { m_verbose = verbose; }

private:
    Outcome run(RunSource &source);

    QString m_folder;
    bool m_savePictures = true;
    bool m_verbose = false;
    QStringList m_leftOut;
    int m_runs = 0;
};
