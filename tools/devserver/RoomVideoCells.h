#pragma once

#include "platform/value/Value.h"

#include <QList>
#include <QString>

namespace devserver {

// Who the cells of a room's stage or video wall show, as the server keeps it: each participant
// put into a cell with the cell the server gave him ("videoIndex", from 1). The room data hands
// the list to later arrivals, so that they see the same cells as everybody else. A participant
// who leaves the room leaves his cell (the room application frees it).
class RoomVideoCells
{
public:
    // Puts `user` into a cell of a layout of `cells` cells: the cell he has already, else the
    // cell his record names when it is free, else the first free one. Returns his record with the cell, or undefined when every cell is taken or
    // the record names nobody.
    platform::Value place(const platform::Value &user, int cells);
    // Frees the user's cell; false when he had none.
    bool remove(const QString &userID);
    // The cells start again with `users` (cells given as by `place`); anything but a list
    // empties them.
    void replace(const platform::Value &users, int cells);
    // One step of video polling, `chosen` being the users the presenter's client picked: the
    // polled users not picked again leave their cells; users held by hand (polling time "0")
    // and picked users already in a cell keep theirs; the other picked users take free cells
    // as by `place`, and those that find none wait for a later step.
    void poll(const platform::Value &chosen, int cells);
    // The polling ends: the polled users leave their cells, those held by hand stay.
    void endPolling();
    // A user record's "id" as text (a number in a record sent as one).
    static QString idOf(const platform::Value &user);
    // The records in the order they were put in.
    platform::Value list() const { return platform::Value(m_users); }

private:
    QList<platform::Value> m_users;
};

} // namespace devserver
