#include "model/RecordsAwaitingRoomData.h"

#include <utility>

void RecordsAwaitingRoomData::hold(const platform::events::EventPtr &notification)
{
    if (m_held.size() >= kLimit)
        m_held.removeFirst();
    m_held.append(notification);
}

QList<platform::events::EventPtr> RecordsAwaitingRoomData::takeAll()
{
    return std::exchange(m_held, {});
}
