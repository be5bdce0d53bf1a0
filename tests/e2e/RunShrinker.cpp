#include "RunShrinker.h"

#include <QElapsedTimer>

RunSteps RunShrinker::shrink(const RunSteps &failing, const QString &signature)
{
    QElapsedTimer clock;
    clock.start();
    RunSteps shortest = failing;
    const auto tryWithout = [&](const RunSteps &candidate) {
        ++m_replays;
        if (m_replay(candidate) != signature)
            return false;
        shortest = candidate;
        return true;
    };
    // Whole kinds of steps first: a failure seldom needs every action of the run.
    QStringList kinds;
    for (qsizetype i = 0; i + 1 < shortest.size(); ++i)
        if (!kinds.contains(shortest.at(i).action))
            kinds << shortest.at(i).action;
    for (const QString &kind : std::as_const(kinds)) {
        if (clock.elapsed() > m_budgetMs)
            return shortest;
        RunSteps candidate;
        for (qsizetype i = 0; i < shortest.size(); ++i)
            if (i + 1 == shortest.size() || shortest.at(i).action != kind)
                candidate << shortest.at(i);
        if (candidate.size() < shortest.size())
            tryWithout(candidate);
    }
    for (qsizetype piece = qMax<qsizetype>(1, shortest.size() / 2); piece >= 1; piece /= 2) {
        for (qsizetype from = 0; from + 1 < shortest.size();) {
            if (clock.elapsed() > m_budgetMs)
                return shortest;
            RunSteps candidate = shortest;
            candidate.remove(from, qMin(piece, shortest.size() - 1 - from));
            if (!tryWithout(candidate))
                from += piece;
        }
        if (piece == 1)
            break;
    }
    return shortest;
}
