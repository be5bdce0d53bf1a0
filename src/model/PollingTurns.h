#pragma once

#include "platform/value/Value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The turns of one polling run on the presenter's client: how many times each candidate was
// chosen, and the order in which the next poll walks the candidates.
//
// The running list keeps who waited longest first, by the time of the last turn. Everyone a
// poll chose shares that poll's time, and among equal times the list's further keys always put
// the same people first (presenter, assistant, then list order): a poll that needs only some of
// them would take those first every round, and over a run they would have several turns more
// than the others. Among equal times the one with fewer turns goes first, so the candidates
// come round as in a queue and no two turn counts of a run differ by more than one.
class PollingTurns
{
public:
    // The indexes of `candidates` (the running list, in its order) in the order to walk them:
    // the list's order of times, fewer turns first among equal times, the list's order after.
    QList<int> order(const QList<platform::Value> &candidates) const;
    // The candidates a poll chose.
    void took(const QStringList &ids);
    int turns(const QString &id) const { return m_turns.value(id); }
    // A new run: nobody has had a turn.
    void reset() { m_turns.clear(); }

private:
    QHash<QString, int> m_turns;
};
