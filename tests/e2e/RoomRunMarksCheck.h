#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class RoomRunModel;

namespace roomrun {

// The user list's marks as the client of `account` shows them against the room (a
// RoomRunClientCheck): each row's mark beside the name (in teaching mode the raised hand, and
// the floor for the presenter and the speaker; on the stage or the wall the cell she holds),
// her camera and microphone as published, and a cell held by hand.
QStringList marksCheck(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom, const RoomRunModel &model);

} // namespace roomrun
