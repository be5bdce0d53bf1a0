#pragma once

#include "RunStep.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Shortens a failing sequence of steps: drops steps and replays what is left, keeping it
// whenever the same failure still comes (its first line), for at most a given time. It cuts the
// biggest pieces first: every step of one family of actions (where the run has families),
// every step of one action, then halves of the sequence and smaller and smaller pieces down to
// single steps. Replays run side by side, `jobs` at a time, each cutting another piece from the
// shortest sequence so far. The shortest sequence found is the answer, the original where none
// shorter fails. The failing step stays last: it is the one that shows the failure.
class RunShrinker
{
public:
    // Replays the steps; the signature of its failure, empty when it passed.
    using Replay = std::function<QString(const RunSteps &)>;
    // Replays each sequence, side by side; the signature of each one's failure, empty where it
    // passed.
    using Replays = std::function<QStringList(const QList<RunSteps> &)>;
    // The family an action belongs to.
    using Family = std::function<QString(const QString &action)>;

    // One replay at a time, without families.
    RunShrinker(Replay replay, qint64 budgetMs);
    RunShrinker(Replays replays, Family family, int jobs, qint64 budgetMs)
        : m_replays(std::move(replays)), m_family(std::move(family)), m_jobs(qMax(1, jobs)), m_budgetMs(budgetMs)
    {
    }

    RunSteps shrink(const RunSteps &failing, const QString &signature);
    int replays() const { return m_replayCount; }

private:
    // A piece to cut: steps of the failing sequence, by their places in it.
    using Cut = QSet<int>;
    // Tries the cuts in turn on the shortest sequence so far, `jobs` of them at a time; false
    // once the time is over.
    bool tryCuts(QList<Cut> cuts);
    RunSteps stepsOf(const QList<int> &places) const;
    bool outOfTime() const;

    Replays m_replays;
    Family m_family;
    int m_jobs;
    qint64 m_budgetMs;
    int m_replayCount = 0;
    RunSteps m_failing;
    QString m_signature;
    QList<int> m_shortest;          // places in the failing sequence, the failing step last
    qint64 m_deadline = 0;
};
