#pragma once

#include "platform/value/Value.h"

#include <QList>
#include <QString>

class User;

// The user list's marks of the stage and the wall: whether a cell holds her (`videoFlag` 1) and
// how (`pollingTime`: "0" for a cell held by hand, a polling turn's time otherwise, empty for
// none). They come from the cells the room shows and from nothing else. A user record from the
// server says whatever its sender wrote: a participant who lost her cell with her connection
// comes back with her client's copy of herself, still marked for the cell she no longer has.
class CellMarks
{
public:
    // No cell holds her.
    static CellMarks none();
    // She holds a cell put up by hand.
    static CellMarks heldByHand();
    // The marks of the cell that holds her (its occupant's record); none for no cell.
    static CellMarks of(const User *cell);
    static CellMarks of(const platform::Value &cell);
    // The marks of her cell among `cells` (the records of the cells, as a room data or the
    // model's video list has them).
    static CellMarks among(const QList<platform::Value> &cells, const QString &userID);

    bool held() const { return m_held; }
    // `entry` (a user-list entry or her own record) with these marks.
    platform::Value on(platform::Value entry) const;
    void on(User &user) const;

private:
    CellMarks(bool held, const QString &pollingTime) : m_held(held), m_pollingTime(pollingTime) {}

    bool m_held;
    QString m_pollingTime;
};
