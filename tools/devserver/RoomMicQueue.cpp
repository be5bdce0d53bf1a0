#include "RoomMicQueue.h"

namespace devserver {

double RoomMicQueue::raise(const QString &userID)
{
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
    const bool spoke = !userID.isEmpty() && m_speaker == userID;
    if (spoke)
        m_speaker.clear();
    return waited || spoke;
}

void RoomMicQueue::clear(bool floorToo)
{
    m_waiting.clear();
    if (floorToo)
        m_speaker.clear();
}

} // namespace devserver
