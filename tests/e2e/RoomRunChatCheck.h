#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class RoomRunModel;

namespace roomrun {

// The chat as the client of `account` shows it (a RoomRunClientCheck): the room's ban, her own
// and everybody's in her user list as the server has them; the last line said, where she was in
// the room to hear it; and no line that a ban kept back.
QStringList chatCheck(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom, const RoomRunModel &model);

} // namespace roomrun
