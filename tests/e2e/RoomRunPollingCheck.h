#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class RoomRunModel;

namespace roomrun {

// Video polling as the client of `account` shows it (a RoomRunClientCheck): running or not, and
// its period, as the server has them. (Who the cells show, turn by turn, is the checker's own
// comparison with the server's cells.)
QStringList pollingCheck(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom, const RoomRunModel &model);

} // namespace roomrun
