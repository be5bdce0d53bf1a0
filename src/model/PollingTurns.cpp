/*
 * Turns a candidate list into a list of indexes that says whom a poll takes first, or who keeps a
 * cell first. Both orders come from one sort over the polling times in the list and the turn
 * counts that took() adds up. The input list is left as it is, and its equal times must already
 * stand side by side.
 */
#include "model/PollingTurns.h"

#include "vo/FieldSource.h"
#include "vo/User.h"

#include <algorithm>

namespace {

// A record that carries no time has never been shown: the running list counts it as the empty
// time.
QString timeOf(const platform::Value &candidate)
{
    const platform::Value time = candidate.get(QStringLiteral("pollingTime"));
    return time.isNullish() ? QString() : FieldSource::toText(time);
}

} // namespace

QList<int> PollingTurns::order(const QList<platform::Value> &candidates) const
{
    return sorted(candidates, false);
}

QList<int> PollingTurns::stayOrder(const QList<platform::Value> &candidates) const
{
    return sorted(candidates, true);
}

QList<int> PollingTurns::sorted(const QList<platform::Value> &candidates, bool latestFirst) const
{
    struct Place {
        int index;
        int group;     // the rank of the candidate's time in the list
        int turns;
    };
    QList<Place> places;
    places.reserve(candidates.size());
    // Times are compared only for equality with the neighbour before: times A, A, B give groups 0,
    // 0, 1.
    int group = 0;
    for (int i = 0; i < candidates.size(); ++i) {
        if (i > 0 && timeOf(candidates[i]) != timeOf(candidates[i - 1]))
            ++group;
        places.append({i, group, turns(FieldSource::toText(candidates[i].get(QStringLiteral("id"))))});
    }
    // Stability keeps the list's order on a full tie. Turns 2, 0, 1 within one group give indexes
    // 1, 2, 0, or 0, 2, 1 with latestFirst.
    std::stable_sort(places.begin(), places.end(), [latestFirst](const Place &a, const Place &b) {
        if (latestFirst)
            return a.group != b.group ? a.group > b.group : a.turns > b.turns;
        return a.group != b.group ? a.group < b.group : a.turns < b.turns;
    });
    QList<int> out;
    out.reserve(places.size());
    for (const Place &place : std::as_const(places))
        out.append(place.index);
    return out;
}

void PollingTurns::markCell(User &candidate, const QString &pollingTime)
{
    if (!pollingTime.isEmpty() || candidate.pollingTime() == QLatin1String("0"))
        candidate.setPollingTime(pollingTime);
}

void PollingTurns::took(const QStringList &ids)
{
    // An identifier not yet counted starts from 0, so its first turn makes 1.
    for (const QString &id : ids)
        ++m_turns[id];
}
