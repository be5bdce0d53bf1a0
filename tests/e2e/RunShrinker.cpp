#include "RunShrinker.h"

#include <QDateTime>
#include <QMap>

#include <algorithm>

RunShrinker::RunShrinker(Replay replay, qint64 budgetMs)
    : m_replays([replay = std::move(replay)](const QList<RunSteps> &candidates) {
          QStringList out;
          for (const RunSteps &candidate : candidates)
              out << replay(candidate);
          return out;
      }),
      m_jobs(1), m_budgetMs(budgetMs)
{
}

RunSteps RunShrinker::stepsOf(const QList<int> &places) const
{
    RunSteps out;
    for (const int place : places)
        out << m_failing.at(place);
    return out;
}

bool RunShrinker::outOfTime() const
{
    return QDateTime::currentMSecsSinceEpoch() > m_deadline;
}

bool RunShrinker::tryCuts(QList<Cut> cuts)
{
    while (!cuts.isEmpty()) {
        if (outOfTime())
            return false;
        // The next cuts that still take something from the shortest sequence, each replayed on
        // its own copy of it, the failing step last.
        QList<Cut> batch;
        QList<QList<int>> kept;
        while (!cuts.isEmpty() && batch.size() < m_jobs) {
            const Cut cut = cuts.takeFirst();
            QList<int> left;
            for (qsizetype i = 0; i + 1 < m_shortest.size(); ++i)
                if (!cut.contains(m_shortest.at(i)))
                    left << m_shortest.at(i);
            if (left.size() + 1 == m_shortest.size())
                continue;
            left << m_shortest.last();
            batch << cut;
            kept << left;
        }
        if (batch.isEmpty())
            break;
        QList<RunSteps> candidates;
        for (const QList<int> &places : kept)
            candidates << stepsOf(places);
        m_replayCount += int(candidates.size());
        const QStringList signatures = m_replays(candidates);
        // Of the cuts that kept the failure, the one that leaves the fewest steps stands; the
        // others are tried again on what it left.
        qsizetype best = -1;
        for (qsizetype i = 0; i < batch.size(); ++i)
            if (signatures.value(i) == m_signature && (best < 0 || kept.at(i).size() < kept.at(best).size()))
                best = i;
        if (best < 0)
            continue;
        m_shortest = kept.at(best);
        for (qsizetype i = batch.size() - 1; i >= 0; --i)
            if (i != best && signatures.value(i) == m_signature)
                cuts.prepend(batch.at(i));
    }
    return true;
}

RunSteps RunShrinker::shrink(const RunSteps &failing, const QString &signature)
{
    m_deadline = QDateTime::currentMSecsSinceEpoch() + m_budgetMs;
    m_failing = failing;
    m_signature = signature;
    m_shortest.clear();
    for (int i = 0; i < failing.size(); ++i)
        m_shortest << i;
    if (failing.size() < 2)
        return failing;

    // Whole families, then whole actions, the largest first.
    for (const bool byFamily : {true, false}) {
        if (byFamily && !m_family)
            continue;
        QMap<QString, Cut> groups;
        for (int i = 0; i + 1 < failing.size(); ++i)
            groups[byFamily ? m_family(failing.at(i).action) : failing.at(i).action].insert(i);
        QList<Cut> cuts = groups.values();
        std::stable_sort(cuts.begin(), cuts.end(), [](const Cut &a, const Cut &b) { return a.size() > b.size(); });
        if (!tryCuts(cuts))
            return stepsOf(m_shortest);
    }
    // Then pieces of what is left, halves first, down to single steps, which are cut again
    // while a cut still takes one.
    for (qsizetype piece = (m_shortest.size() - 1) / 2;;) {
        piece = qMax<qsizetype>(1, piece);
        const qsizetype before = m_shortest.size();
        QList<Cut> cuts;
        for (qsizetype from = 0; from + 1 < m_shortest.size(); from += piece) {
            Cut cut;
            for (qsizetype i = from; i < qMin(from + piece, m_shortest.size() - 1); ++i)
                cut.insert(m_shortest.at(i));
            cuts << cut;
        }
        if (!tryCuts(cuts) || (piece == 1 && m_shortest.size() == before))
            break;
        piece = qMin(piece / 2, (m_shortest.size() - 1) / 2);
    }
    return stepsOf(m_shortest);
}
