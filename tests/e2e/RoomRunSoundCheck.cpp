/*
 * Compares what the server says about microphones with two other views of them: the level bars a
 * client shows, and the state the model expects. Both checks only read their arguments and return
 * one readable line per difference, so an empty list means agreement.
 */
#include "RoomRunSoundCheck.h"

#include "RoomRunModel.h"
#include "RoomRunRecords.h"

namespace roomrun {

QStringList levelCheck(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom, const RoomRunModel &)
{
    QStringList out;
    // Only the cells the client fills as the server does: the checker tells the others.
    const QStringList cells = stringsOf(state.value(QStringLiteral("cells")).toArray());
    const QJsonArray video = state.value(QStringLiteral("cellVideo")).toArray();
    const QJsonArray serverCells = serverRoom.value(QStringLiteral("cells")).toArray();
    for (qsizetype i = 0; i < cells.size() && i < video.size(); ++i) {
        const QString occupant = cells.at(i);
        // Cells count from 0 here but videoIndex from 1, so the occupant of cell 0 must have
        // videoIndex 1. A missing videoIndex reads as 0 and matches no cell, which skips it.
        if (occupant.isEmpty() || recordOf(serverCells, occupant).value(QStringLiteral("videoIndex")).toInt() != i + 1)
            continue;
        const bool heard = switchedOn(memberOf(serverRoom, occupant), "publishAudioFlag");
        const int level = video.at(i).toObject().value(QStringLiteral("level")).toInt();
        if (heard && level == 0)
            out << QStringLiteral("%1: cell %2 shows no level of %3 while her microphone is on").arg(account).arg(i + 1).arg(occupant);
        else if (!heard && level > 0)
            out << QStringLiteral("%1: cell %2 shows a level of %3 while her microphone is off").arg(account).arg(i + 1).arg(occupant);
    }
    return out;
}

QStringList microphoneDifferences(const QJsonObject &serverRoom, const RoomRunModel &model)
{
    QStringList out;
    for (const QJsonValue &value : serverRoom.value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = value.toObject();
        const QString account = member.value(QStringLiteral("account")).toString();
        // "No sound" overrides a member's own switch unless the model counts the account as
        // managing: with both on, a participant is expected off and a manager on.
        const bool expected = model.microphoneOn(account) && !(model.noSound() && !RoomRunModel::manages(account));
        if (switchedOn(member, "publishAudioFlag") != expected)
            out << QStringLiteral("server microphone of %1: %2, expected %3")
                       .arg(account, expected ? QStringLiteral("off") : QStringLiteral("on"), expected ? QStringLiteral("on") : QStringLiteral("off"));
    }
    return out;
}

} // namespace roomrun
