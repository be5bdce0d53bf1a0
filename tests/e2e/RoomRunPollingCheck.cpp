/*
 * Compares the polling flag and period a client shows with those in the server's room record; the
 * model is not consulted.
 */
#include "RoomRunPollingCheck.h"

namespace roomrun {

QStringList pollingCheck(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom, const RoomRunModel &)
{
    const QJsonObject shown = state.value(QStringLiteral("room")).toObject();
    const QJsonObject room = serverRoom.value(QStringLiteral("room")).toObject();
    // A missing flag reads as 0, so a record without one counts as not polling.
    const double running = room.value(QStringLiteral("pollingFlag")).toDouble();
    QStringList out;
    // The period is compared only once the flags agree on 1, so a period left over from stopped
    // polling is no difference.
    if (shown.value(QStringLiteral("pollingFlag")).toDouble() != running)
        out << QStringLiteral("%1: polling %2, the room's %3").arg(account).arg(shown.value(QStringLiteral("pollingFlag")).toDouble()).arg(running);
    else if (running == 1 && shown.value(QStringLiteral("pollingLength")).toDouble() != room.value(QStringLiteral("pollingLength")).toDouble())
        out << QStringLiteral("%1: polling every %2 s, the room's %3 s")
                   .arg(account)
                   .arg(shown.value(QStringLiteral("pollingLength")).toDouble())
                   .arg(room.value(QStringLiteral("pollingLength")).toDouble());
    return out;
}

} // namespace roomrun
