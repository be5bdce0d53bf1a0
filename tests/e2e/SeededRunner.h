#pragma once

#include "RunOutcome.h"
#include "RunSource.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Runs a seeded run (the room run, the frame run): a world of its own for each run, started
// and held to its model before the first step, then step after step, each done and checked
// once the world has had its time. The steps come from a seed (every choice drawn from one
// std::mt19937_64, so that a seed replays its run) or are replayed as given (the shrinker's
// shorter sequences; a replayed step that the model no longer allows is passed over). It stops
// at the first failure and saves the windows' pictures and the logs. A seed that cannot draw
// all its steps fails, and so does a replay that does none of its own.
//
// What a kind of run does its own way is its Run's: how its world starts, what a step that
// could not be done tells, how long and how it settles after a step, which pictures it saves.
class SeededRunner
{
public:
    virtual ~SeededRunner() = default;

    using Outcome = RunOutcome;
    Outcome runSeed(quint64 seed, int steps);
    Outcome replay(const RunSteps &steps);
    // Whether the pictures and logs are saved on a failure (the shrinker's replays save none).
    void setSavePictures(bool save) { m_savePictures = save; }
    // Actions the seeds never draw (the catalogue's leaveOut).
    void leaveOut(const QStringList &actions) { m_leftOut = actions; }
    // A step's log line is printed as it starts.
    void setVerbose(bool verbose) { m_verbose = verbose; }

    // What failed (the first line the failure's signature; empty: nothing) and what the world
    // showed then.
    struct Failure
    {
        QStringList failures;
        QString shown;
    };

    // One run's world, model, catalogue and checker, made anew for each run.
    class Run
    {
    public:
        virtual ~Run() = default;
        // Starts the world and holds it to the model before the first step; may mark the
        // outcome (a world that cannot run on this machine).
        virtual Failure start(RunOutcome &outcome) = 0;
        // The source's next step, as the catalogue allows it.
        virtual std::optional<RunStep> next(RunSource &source, int done, int &skipped) = 0;
        // Does the step: what kept it from being done (empty: done).
        virtual QStringList perform(const RunStep &step) = 0;
        // Holds the world to the model after a step that was done.
        virtual Failure settle(const RunStep &step) = 0;
        // What the world shows now, looked at once.
        virtual QString shown() = 0;
        // Saves the windows' pictures as "PREFIX-….png" in `dir`; their paths.
        virtual QStringList savePictures(const QString &dir, const QString &prefix) = 0;
        // The run's folder, whose logs go beside the pictures.
        virtual QString folder() const = 0;
    };

protected:
    // `pictures` names a failure's pictures, %1 the source ("seed-N", "replay"); the step's
    // number follows it.
    SeededRunner(const QString &folder, const QString &pictures) : m_folder(folder), m_pictures(pictures) {}

    // The run's parts in `folder`, the catalogue leaving out `leftOut`.
    virtual std::unique_ptr<Run> newRun(const QString &folder, const QStringList &leftOut) = 0;

private:
    Outcome run(RunSource &source);

    QString m_folder;
    QString m_pictures;
    bool m_savePictures = true;
    bool m_verbose = false;
    QStringList m_leftOut;
    int m_runs = 0;
};
