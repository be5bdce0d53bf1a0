#pragma once

#include "RunShrinker.h"
#include "SeededRunner.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What the test entries of a seeded run (the room run, the frame run) share: a seed run and its
// report for the CI's fixed seeds, and the runs by hand that its script asks for through the
// environment (PREFIX_SEEDS seeds from PREFIX_SEED, PREFIX_STEPS steps each, PREFIX_SHRINK_S
// seconds of shrinking a failure, PREFIX_SHRINK_JOBS replays side by side while shrinking,
// PREFIX_WITHOUT actions left out (separated by commas), PREFIX_VERBOSE=0 for no line per
// step; or PREFIX_REPLAY's steps, as a failure lists them, with PREFIX_SAVE_PICTURES=0 for no
// pictures and PREFIX_SIGNATURE_FILE for the first line of the failure, nothing where it
// passed, as the shrinker's replays in programs of their own take them).
struct RunEntries
{
    QString prefix{};           // of the environment's names: "ROOM_RUN_"
    QString name{};             // "room run"
    QString script{};           // "scripts/room-run"
    QString variant{};          // said after the seed: ", relay stamped"
    QString options{};          // the script's options for the run's own settings: " --relay-as-sent"
    QString shownHeading{};     // "what each client showed against the room"
    std::function<std::unique_ptr<SeededRunner>(const QString &folder)> runner{};
    // The shrinker's replays of the candidates, side by side, in `folder`; none: one at a time
    // in this program.
    std::function<QStringList(const QString &folder, const QList<RunSteps> &candidates)> replaysSideBySide{};
    RunShrinker::Family family{};  // none: the run has no families of actions

    // Runs the seed; on a failure shrinks it for at most `shrinkMs` and says everything about
    // it. An empty answer when the seed passed; "skip: why" where the run cannot run here.
    QString runAndReport(const QString &folder, quint64 seed, int steps, qint64 shrinkMs, bool verbose,
                         const QStringList &leftOut = {}, int shrinkJobs = 1) const;
    // The by-hand entries' bodies: the seeds and the replay that the environment asks for;
    // each skips where it asks for none.
    void seedsFromTheEnvironment(const QString &folder) const;
    void stepsFromTheEnvironment(const QString &folder) const;

private:
    QString setting(const char *name, const QString &fallback = {}) const;
    int number(const char *name, int fallback) const;
    // What the programs showed and what was saved, as a failure's report ends.
    QString shownAndSaved(const RunOutcome &outcome) const;
};
