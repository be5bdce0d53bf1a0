#pragma once

#include "RoomRunStep.h"
#include "RunOutcome.h"

#include <QString>
#include <QStringList>

#include <optional>

// Runs a room: the development server, the presenter, the assistant and two participants as
// processes of their own, then step after step, each checked once the room has settled
// (RoomRunChecker). The steps come from a seed (every choice drawn from one std::mt19937_64,
// so that a seed replays its run) or are replayed as given (the shrinker's shorter sequences;
// a replayed step that the room no longer allows is passed over). It stops at the first
// failure and saves every window's picture. A seed that cannot draw all its steps fails, and
// so does a replay that does none of its own.
class RoomRunner
{
public:
    RoomRunner(const QString &folder, bool relayAsSent);

    using Outcome = RunOutcome;
    Outcome runSeed(quint64 seed, int steps);
    Outcome replay(const RoomRunSteps &steps);
    // Whether the windows' pictures are saved on a failure (the shrinker's replays save none).
    void setSavePictures(bool save) { m_savePictures = save; }
    // Actions the seeds never draw (RoomRunCatalogue::leaveOut).
    void leaveOut(const QStringList &actions) { m_leftOut = actions; }
    // A step's log line is printed as it starts.
    void setVerbose(bool verbose) { m_verbose = verbose; }

private:
    Outcome run(RunSource &source);

    QString m_folder;
    bool m_relayAsSent;
    bool m_savePictures = true;
    bool m_verbose = false;
    QStringList m_leftOut;
    int m_runs = 0;
};
