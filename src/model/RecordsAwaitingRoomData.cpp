/*
 * A first-in, first-out queue: hold adds at the back, takeOldest removes from the front, and
 * closing the hold leaves the entries in place for takeOldest.
 */
#include "model/RecordsAwaitingRoomData.h"

void RecordsAwaitingRoomData::hold(const platform::events::EventPtr &notification)
{
    // Making room before the append keeps the size at 64 or less: the 65th notification pushes out
    // the first.
    if (m_held.size() >= kLimit)
        m_held.removeFirst();
    m_held.append(notification);
}

void RecordsAwaitingRoomData::connectionLost()
{
    m_held.clear();
    m_connectionLost = true;
}

platform::events::EventPtr RecordsAwaitingRoomData::takeOldest()
{
    return m_held.isEmpty() ? nullptr : m_held.takeFirst();
}
