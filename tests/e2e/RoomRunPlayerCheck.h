#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class RoomRunModel;

namespace roomrun {

// The shared player as the client of `account` shows it against the room's (a RoomRunClientCheck):
// the same file or none, and with one, playing or not and within a second of the room's place.
QStringList playerDifferences(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom,
                              const RoomRunModel &model);

} // namespace roomrun
