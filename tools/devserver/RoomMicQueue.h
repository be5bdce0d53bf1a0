#pragma once

#include "platform/value/Value.h"

#include <QList>
#include <QString>

namespace devserver {

// Who asks for the floor in a room and who holds it, as the server keeps it: a raised hand gets
// the next number of the room, so the clients sort the waiting participants in the order they
// asked; one participant at a time speaks.
class RoomMicQueue
{
public:
    // The place of a participant who waits for nothing (the clients' "no place").
    static constexpr double kNoPlace = 999999999;

    // `userID` raises a hand: her place, the one she has when she waits already.
    double raise(const QString &userID);
    // Her place in the queue; kNoPlace when she does not wait.
    double place(const QString &userID) const;
    bool waits(const QString &userID) const { return place(userID) != kNoPlace; }
    // Who has waited longest; empty when nobody waits.
    QString first() const { return m_waiting.isEmpty() ? QString() : m_waiting.first().userID; }

    // `userID` takes the floor (from whoever held it) and leaves the queue.
    void giveFloor(const QString &userID);
    // Empty while nobody speaks.
    QString speaker() const { return m_speaker; }
    // `userID` lowers her hand or gives the floor back; false when she neither waited nor spoke.
    bool leave(const QString &userID);
    // Every hand goes down; with `floorToo` the speaker stops as well.
    void clear(bool floorToo);

    // The queue as the room state keeps it across a restart, and back.
    platform::Value saveState() const;
    void restoreState(const platform::Value &state);

private:
    struct Waiting
    {
        QString userID;
        double place;
    };
    QList<Waiting> m_waiting;   // in the order of their places
    double m_nextPlace = 1;
    QString m_speaker;
};

} // namespace devserver
