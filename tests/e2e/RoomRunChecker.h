#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class RoomRunModel;
class RoomRunWorld;

// Checks after a step what every user of the room sees, against the server's room (its test
// control's "state") and the server's room against the model: on every client of somebody in
// the room the room view, the same mode, layout and occupant of every cell, the same user list
// (each account once, with its role), speaker and queue, lock and room-wide bans; and on every
// other client, the cell of each occupant whose camera is on showing new pictures within a
// second, of one whose camera is off the camera-off picture (in teaching mode, the presenter's
// area and the speaker's panel alike); and what the tools' checks ask (RoomRunClientCheck: the
// shared player, the chat, polling). It waits first for the room to be quiet (every client
// has had its records answered), then for it to agree, asking again and again up to a
// time-out, and never sleeps.
class RoomRunChecker
{
public:
    RoomRunChecker(RoomRunWorld &world, const RoomRunModel &model);

    struct Verdict
    {
        QStringList failures;       // empty: every client agrees
        QJsonObject serverRoom;     // the server's room at the last look
        QString shown;              // what each client showed at the last look, against it
    };
    // Looks until everything agrees or `timeoutMs` is over; `whole` compares all the model
    // knows with the server, else only who is in the room.
    Verdict settle(int timeoutMs, bool whole);

    // How long the server's room must stay the same after a step whose outcome it decides.
    static constexpr int kQuietMs = 2000;
    // How long an occupant's cell may go without a new picture while her camera is on.
    static constexpr int kPictureWindowMs = 1000;

private:
    QStringList look(Verdict &verdict, bool whole);
    // Who in the room still waits for answers to what the client sent (empty: the room is quiet).
    QStringList unanswered();
    QStringList clientDifferences(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom);
    // Whether the client's view `where` of `shown` shows her camera as it is: her live picture,
    // new within the window, while it is on; the camera-off picture while it is off.
    static QStringList pictureDifferences(const QString &account, const QString &where, const QString &shown,
                                          const QJsonObject &picture, const QJsonObject &serverRoom);
    RoomRunWorld &m_world;
    const RoomRunModel &m_model;
};
