#pragma once

#include "RunStep.h"

#include <QString>

#include <functional>

// Shortens a failing sequence of steps: drops every step of one kind (one action) at a time
// first, then halves of what is left and smaller and smaller pieces down to single steps,
// replays what is left and keeps it whenever the same failure still comes (its first line), for
// at most a given time. The shortest sequence found so far is the answer, the original where
// none shorter fails. The failing step stays last: it is the one that shows the failure.
class RunShrinker
{
public:
    // Replays the steps; the signature of its failure, empty when it passed.
    using Replay = std::function<QString(const RunSteps &)>;

    RunShrinker(Replay replay, qint64 budgetMs) : m_replay(std::move(replay)), m_budgetMs(budgetMs) {}

    RunSteps shrink(const RunSteps &failing, const QString &signature);
    int replays() const { return m_replays; }

private:
    Replay m_replay;
    qint64 m_budgetMs;
    int m_replays = 0;
};
