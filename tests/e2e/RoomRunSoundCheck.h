#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class RoomRunModel;

namespace roomrun {

// The level bar of every cell as the client of `account` shows it (a RoomRunClientCheck): it
// moves while the occupant's microphone is heard, and reads 0 while it is not.
QStringList levelCheck(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom, const RoomRunModel &model);

// The server's microphones against the model: each one's own switch, the room's "No sound"
// for those it holds.
QStringList microphoneDifferences(const QJsonObject &serverRoom, const RoomRunModel &model);

} // namespace roomrun
