/*
 * Holds the raised hands in the order they went up, each with its number, and apart from them the
 * one speaker, an empty name meaning nobody. Taking the floor removes the speaker's own hand; the
 * other hands keep their numbers, so places are not renumbered as the queue shortens.
 */
#include "RoomMicQueue.h"

#include <algorithm>

using platform::Value;

namespace devserver {

double RoomMicQueue::raise(const QString &userID)
{
    // Raising a hand already up returns its old number and uses up no new one.
    if (const double kept = place(userID); kept != kNoPlace)
        return kept;
    m_waiting.append({userID, m_nextPlace});
    return m_nextPlace++;
}

double RoomMicQueue::place(const QString &userID) const
{
    for (const Waiting &entry : m_waiting)
        if (entry.userID == userID)
            return entry.place;
    return kNoPlace;
}

void RoomMicQueue::giveFloor(const QString &userID)
{
    m_waiting.removeIf([&](const Waiting &entry) { return entry.userID == userID; });
    m_speaker = userID;
}

bool RoomMicQueue::leave(const QString &userID)
{
    const bool waited = m_waiting.removeIf([&](const Waiting &entry) { return entry.userID == userID; }) > 0;
    // An empty name must not match an empty floor, or `leave` would report a change where nobody
    // spoke.
    const bool spoke = !userID.isEmpty() && m_speaker == userID;
    if (spoke)
        m_speaker.clear();
    return waited || spoke;
}

// The counter is left alone: after hands 4 and 5 are cleared, the next one gets 6.
void RoomMicQueue::clear(bool floorToo)
{
    m_waiting.clear();
    if (floorToo)
        m_speaker.clear();
}

Value RoomMicQueue::saveState() const
{
    Value waiting = Value::array();
    for (const Waiting &entry : m_waiting) {
        Value hand = Value::object();
        hand.set(QStringLiteral("userID"), entry.userID);
        hand.set(QStringLiteral("place"), entry.place);
        waiting.append(hand);
    }
    Value state = Value::object();
    state.set(QStringLiteral("waiting"), waiting);
    state.set(QStringLiteral("nextPlace"), m_nextPlace);
    state.set(QStringLiteral("speaker"), m_speaker);
    return state;
}

void RoomMicQueue::restoreState(const Value &state)
{
    m_waiting.clear();
    for (const Value &hand : state.get(QStringLiteral("waiting")).items()) {
        const QString userID = hand.get(QStringLiteral("userID")).stringOr();
        const double place = hand.get(QStringLiteral("place")).numberOr(kNoPlace);
        // Drops hands without a name or with a number outside the valid range; a missing number
        // reads as `kNoPlace` and fails here.
        if (!userID.isEmpty() && place >= 1 && place < kNoPlace)
            m_waiting.append({userID, place});
    }
    m_nextPlace = std::max(state.get(QStringLiteral("nextPlace")).numberOr(1), 1.0);
    m_speaker = state.get(QStringLiteral("speaker")).stringOr();
}

} // namespace devserver
