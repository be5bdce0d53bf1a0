#pragma once

#include "platform/events/Event.h"

#include <QList>

// Management notifications that arrived before the room data: they name an operator whom the
// client cannot judge yet, since the user list comes with the room data. They wait here, in
// their order of arrival, and are handed back once when the room data has been applied. A
// flood before the room data must not grow without end: beyond `kLimit` the oldest goes.
class RecordsAwaitingRoomData
{
public:
    static constexpr int kLimit = 64;

    void hold(const platform::events::EventPtr &notification);
    // Every held notification, oldest first; none is held afterwards.
    QList<platform::events::EventPtr> takeAll();
    int size() const { return int(m_held.size()); }

private:
    QList<platform::events::EventPtr> m_held;
};
