#include "RoomRunClientCheck.h"

#include "RoomRunBoardModel.h"

namespace roomrun {

QStringList boardDifferences(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom, const RoomRunModel &)
{
    // The same tabs in the same order, each with the server's page and as many strokes as the
    // server's drawing holds; the room's current tab shown, and the model's current tab too.
    QJsonObject expected = serverRoom.value(QStringLiteral("boards")).toObject();
    const QString current = expected.value(QStringLiteral("current")).toString();
    expected.insert(QStringLiteral("shown"), current);
    const QJsonObject boards = state.value(QStringLiteral("boards")).toObject();
    const QString shown = RoomRunBoardModel::text(boards);
    const QString wanted = RoomRunBoardModel::text(expected);
    QStringList out;
    if (shown != wanted)
        out << QStringLiteral("%1: whiteboards %2, the room's %3").arg(account, shown, wanted);
    if (boards.value(QStringLiteral("current")).toString() != current)
        out << QStringLiteral("%1: current whiteboard %2, the room's %3").arg(account, boards.value(QStringLiteral("current")).toString(), current);
    return out;
}

} // namespace roomrun
