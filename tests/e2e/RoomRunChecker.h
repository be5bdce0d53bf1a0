#pragma once

#include "RoomRunNoticeCheck.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class RoomRunModel;
class RoomRunWorld;

// Checks after a step what every user of the room sees, against the server's room (its test
// control's "state") and the server's room against the model: on every client of somebody in
// the room the room view, the same mode, layout and occupant of every cell, the same user list
// (each account once, with its role) and its marks, speaker and queue, lock and room-wide bans;
// and on every other client, the cell of each occupant whose camera is on showing new pictures
// within a second, of one whose camera is off the camera-off picture (in teaching mode, the
// presenter's area and the speaker's panel alike), each cell playing its occupant's stream and
// its level bar moving while her microphone is heard; the notices the step brings; and what
// the tools' checks ask (RoomRunClientCheck: the shared player, the chat, polling). It waits
// first for the room to be quiet (every client has had its records answered), then for it to
// agree, asking again and again, and never sleeps.
//
// Each difference has the time a user would give it, counted from the room's change: from the
// quiet room after a step, from the server's last change of its room, and for a client that
// was out of the room (a return, an arrival) from her first look back in it. A difference
// still there after its time fails the step at once, even if it would heal later.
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
    // knows with the server, else only who is in the room (the server decides the rest).
    Verdict settle(int timeoutMs, bool whole);

    // How long the server's room must stay the same after a step whose outcome it decides.
    static constexpr int kQuietMs = 2000;
    // How long an occupant's cell may go without a new picture while her camera is on.
    static constexpr int kPictureWindowMs = 1000;
    // The time a user gives the room to show a change: a list, a mark, a switch or a notice
    // within a second; a picture, a level bar, a stream, the player and the boards within two.
    static constexpr int kListMs = 1000;
    static constexpr int kPictureMs = 2000;
    // A step's time-out that is longer than this one brings a program into the room anew (an
    // arrival, a return after a lost connection): its client has till it is back in the room.
    static constexpr int kStepMs = 20000;

    // What kind of time a difference has: a list's, a picture's, the server's room's against
    // the model (the picture's, after a step of the users), a polling turn's (its period and a
    // picture's), none (a look to take again).
    enum class Kind { List, Picture, Server, Turn, Again };
    struct Finding
    {
        QString text;
        Kind kind;
        QString account;     // whose client shows it; empty for the server's
    };

private:
    QList<Finding> look(Verdict &verdict, bool whole);
    // How long the finding may last from the room's change (-1: till the time-out).
    qint64 allowedMs(const Finding &finding, bool returning, const QJsonObject &serverRoom) const;
    // Who in the room still waits for answers to what the client sent (empty: the room is quiet).
    QStringList unanswered();
    QList<Finding> clientDifferences(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom,
                                     const QHash<QString, QJsonObject> &states);
    // Whether the client's view `where` of `shown` shows her camera as it is: her live picture,
    // new within the window, while it is on; the camera-off picture while it is off; and her
    // stream, as her own client publishes it.
    static QStringList pictureDifferences(const QString &account, const QString &where, const QString &shown,
                                          const QJsonObject &picture, const QJsonObject &serverRoom,
                                          const QHash<QString, QJsonObject> &states);
    RoomRunWorld &m_world;
    const RoomRunModel &m_model;
    RoomRunNoticeCheck m_notices;
    // At the last look: every running client's state, and who was not back in the room.
    QHash<QString, QJsonObject> m_states;
    QSet<QString> m_outOfRoom;
    // The run's programs start together: before the first step each difference has the whole
    // time-out.
    bool m_started = false;
};
