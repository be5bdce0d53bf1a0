#pragma once

#include "platform/value/Value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class User;

// The turns of one polling run on the presenter's client: how many turns each candidate has had
// (a turn begins when a poll brings her into a cell), and the orders in which a poll walks the
// candidates.
//
// The running list keeps who waited longest first, by the time her last turn began. Everyone a
// poll brought in shares that poll's time, and among equal times the list's further keys always
// put the same people first (presenter, assistant, then list order): a poll that needs only some
// of them would take those first every round, and over a run they would have several turns more
// than the others. Among equal times the one with fewer turns goes first, so the candidates
// come round as in a queue and no two turn counts of a run differ by more than one.
class PollingTurns
{
public:
    // The indexes of `candidates` (the running list, in its order) in the order to bring them
    // in: the list's order of times, fewer turns first among equal times, the list's order after.
    QList<int> order(const QList<platform::Value> &candidates) const;
    // The order in which those already shown keep their cells when those who wait leave cells
    // over: the latest turn first (she has been shown least), more turns first among equal
    // times, so that those with fewer leave and come in again sooner. A turn that goes on keeps
    // its time and is not counted again.
    QList<int> stayOrder(const QList<platform::Value> &candidates) const;
    // A candidate of the running list whose cell mark the room's cells now give as `pollingTime`
    // ("0" for a cell held by hand, a poll's time, the empty time for no cell). A cell taken from
    // her leaves her the time her turn began, or she would count as never shown and come
    // straight back ahead of those who wait; only a cell held by hand, which was no turn, leaves
    // her the empty time.
    static void markCell(User &candidate, const QString &pollingTime);
    // The candidates a poll brought into cells.
    void took(const QStringList &ids);
    int turns(const QString &id) const { return m_turns.value(id); }
    // A new run: nobody has had a turn.
    void reset() { m_turns.clear(); }

private:
    QList<int> sorted(const QList<platform::Value> &candidates, bool latestFirst) const;

    QHash<QString, int> m_turns;
};
