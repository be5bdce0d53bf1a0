#pragma once

#include "platform/value/Value.h"

#include <QSet>
#include <QString>

namespace devserver {

// The running vote of one room, as the server keeps it: the presenter's question and options
// with the answers counted, and who has answered. Options go out as a plain array, whatever
// collection the presenter's client sent them in.
class RoomVote
{
public:
    // A new vote replaces the running one; every count starts at 0.
    void start(const platform::Value &vote, const platform::Value &options);
    // Counts the answer of `voterId` choosing the options `ids` (joined by ","): once per voter
    // and vote, only ids of the vote's options, and only the first of them when the vote takes
    // one answer. False when nothing was counted.
    bool answer(const QString &voterId, const QString &ids);
    void end();

    bool running() const { return m_running; }
    // Whether `voterId`'s answer to the running vote was counted.
    bool answered(const QString &voterId) const { return m_voters.contains(voterId); }
    // The vote record with `count`, the number of voters; null when none runs.
    platform::Value vote() const;
    // The options with their `count`s; empty when none runs.
    platform::Value options() const;

    // The running vote with its voters as the room state keeps it, and back.
    platform::Value saveState() const;
    void restoreState(const platform::Value &state);

private:
    bool m_running = false;
    platform::Value m_vote;
    QList<platform::Value> m_options;
    QSet<QString> m_voters;
};

} // namespace devserver
