/*
 * Shortens a failing run by removing ever smaller pieces, halved each round, and keeping a removal
 * only if the replay gives the same signature.
 */
#include "RoomRunShrinker.h"

#include <QElapsedTimer>

RoomRunSteps RoomRunShrinker::shrink(const RoomRunSteps &failing, const QString &signature)
{
    QElapsedTimer clock;
    clock.start();
    RoomRunSteps shortest = failing;
    for (qsizetype piece = qMax<qsizetype>(1, shortest.size() / 2); piece >= 1; piece /= 2) {
        // The failing step stays last: it is the one that shows the failure.
        for (qsizetype from = 0; from + 1 < shortest.size();) {
            if (clock.elapsed() > m_budgetMs)
                return shortest;
            RoomRunSteps candidate = shortest;
            // The cap spares the last step: with 4 steps, piece 2 and from 2, only 1 step is
            // removed.
            candidate.remove(from, qMin(piece, shortest.size() - 1 - from));
            ++m_replays;
            if (m_replay(candidate) == signature)
                shortest = candidate;
            else
                from += piece;
        }
        if (piece == 1)
            break;
    }
    return shortest;
}
