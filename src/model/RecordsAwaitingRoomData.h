#pragma once

#include "platform/events/Event.h"

#include <QList>

// Management notifications that arrived before this connection's room data: one that names an
// operator whom the client cannot judge yet (the user list comes with the room data), and
// every management notification after it, so that they are applied in their order of arrival
// once the room data is in: an older change never undoes a newer one. The hold is open before
// the first room data and again from each loss of the chat connection to the next room data;
// a held notification belongs to its connection, so a loss drops it (the room data of the next
// one tells the room as it is). A flood must not grow without end: beyond `kLimit` the oldest
// goes.
class RecordsAwaitingRoomData
{
public:
    static constexpr int kLimit = 64;

    // Whether management notifications wait now, given whether any room data has come yet.
    bool isOpen(bool anyRoomDataYet) const { return !anyRoomDataYet || m_connectionLost; }
    void hold(const platform::events::EventPtr &notification);
    // The chat connection was lost: what it held goes, and the hold is open again.
    void connectionLost();
    // The room data is in: the hold closes, and what it held is handed back by takeOldest.
    void roomDataLoaded() { m_connectionLost = false; }
    // The oldest held notification, null when none is left. Taken one at a time, so a
    // notification that ends the connection as it is applied drops those after it.
    platform::events::EventPtr takeOldest();
    int size() const { return int(m_held.size()); }

private:
    QList<platform::events::EventPtr> m_held;
    bool m_connectionLost = false;
};
