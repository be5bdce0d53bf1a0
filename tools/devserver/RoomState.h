#pragma once

#include "RoomMicQueue.h"
#include "RoomVideoCells.h"
#include "RoomVote.h"
#include "serverlib/SharedObjectHost.h"
#include "platform/value/Value.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

namespace serverlib {
class TestServerConnection;
}

namespace devserver {

// What the room application holds of one room while the media side runs: its members and
// what their events changed. RoomKeeping says what of it outlives a restart.
struct RoomState
{
    QString id;
    double lock = 0;
    // While the room is locked: the accounts that were in it when it was locked or came in
    // since; they come back after a lost connection, where anybody else without the
    // management right is refused. A dissolved room lets in administrators only.
    QSet<QString> lockedIn;
    bool dissolved = false;
    // The room fields the room's events changed since the server started, over the room's
    // settings of the file.
    platform::Value edited = platform::Value::object();
    QList<QPointer<serverlib::TestServerConnection>> members;
    QList<platform::Value> history;
    serverlib::SharedObjectHost sharedObjects;
    RoomVote vote;
    RoomVideoCells cells;
    RoomMicQueue mic;
    // Who shares the screen and who writes on a pad now (user records), handed to late arrivals.
    platform::Value shareScreenUser;
    platform::Value serverHandwrite;
    platform::Value micHandwrite;
    // The accounts whose camera or microphone a room-wide ban paused: lifting it resumes them.
    QHash<QString, QSet<QString>> pausedByBan;      // by the ban's room flag
    // The accounts whose chat is banned: one by one, or all who were in the room when it was
    // banned for everybody (the lift of that frees them all, as every client's list has it).
    QSet<QString> chatBanned;
    // The file the shared player shows (null: none), handed to late arrivals.
    platform::Value currentShareFile;
    // The shared objects the room's clients opened, whose contents the room state keeps.
    QSet<QString> objectNames;
};

} // namespace devserver
