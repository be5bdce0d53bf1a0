/*
 * Holds one client's shared player, as its test hook reports it, against the place and state the
 * model works out. The checks run from coarse to fine: no file expected, then the file and its
 * open flag, then state and time. The first that fails ends the comparison, so a client yields at
 * most one line, which shows both sides whole.
 */
#include "RoomRunPlayerCheck.h"

#include "RoomRunModel.h"

#include <cmath>

namespace {

// How far a client's player may be from the room's place.
constexpr double kPlaceToleranceS = 1.0;

QString describedPlayer(const QJsonObject &player)
{
    // A player with a file id that is not open, or open without an id, is written out in full, so
    // a half-closed one does not read as "no file".
    if (player.value(QStringLiteral("fileId")).toString().isEmpty() && !player.value(QStringLiteral("open")).toBool())
        return QStringLiteral("no file");
    return QStringLiteral("file %1, %2, %3 at %4 s")
        .arg(player.value(QStringLiteral("fileId")).toString(),
             player.value(QStringLiteral("open")).toBool() ? QStringLiteral("open") : QStringLiteral("not open"),
             player.value(QStringLiteral("state")).toString())
        .arg(player.value(QStringLiteral("time")).toDouble(), 0, 'f', 1);
}

} // namespace

namespace roomrun {

QStringList playerDifferences(const QString &account, const QJsonObject &state, const QJsonObject &, const RoomRunModel &model)
{
    const RoomRunPlayerModel &room = model.player();
    const QJsonObject player = state.value(QStringLiteral("player")).toObject();
    const QString fileId = player.value(QStringLiteral("fileId")).toString();
    const bool open = player.value(QStringLiteral("open")).toBool();
    const auto against = [&](const QString &expected) {
        return QStringList{QStringLiteral("%1: the shared player shows %2, the room's %3").arg(account, describedPlayer(player), expected)};
    };
    if (!room.isOpen())
        return fileId.isEmpty() && !open ? QStringList{} : against(QStringLiteral("no file"));
    // Read once, because the place moves with the clock while the file plays: the message then
    // names the same place the comparison used.
    const double place = room.position();
    const bool playing = room.playing();
    const QString expected = QStringLiteral("file %1, %2 at %3 s")
                                 .arg(RoomRunPlayerModel::fileId(), playing ? QStringLiteral("playing") : QStringLiteral("not playing"))
                                 .arg(place, 0, 'f', 1);
    if (fileId != RoomRunPlayerModel::fileId() || !open)
        return against(expected);
    const QString shownState = player.value(QStringLiteral("state")).toString();
    const double time = player.value(QStringLiteral("time")).toDouble();
    // Within a second of the end, a player may be playing its last part or have stopped.
    const bool nearEnd = std::abs(place - room.duration()) < kPlaceToleranceS;
    const bool shownPlaying = shownState == QLatin1String("playing");
    // With a 24 s file and the room at 23.4 s, playing and paused both pass; at 10 s the client
    // must match the room.
    const bool stateAgrees = nearEnd || shownPlaying == playing;
    // A player not playing is paused, or stopped at the end ("ready").
    const bool stoppedRightly = shownPlaying || shownState == QLatin1String("paused") || shownState == QLatin1String("ready");
    // The end excuses only the state: with the room at 24 s, a player stopped at 22.8 s still
    // differs.
    if (!stateAgrees || !stoppedRightly || std::abs(time - place) > kPlaceToleranceS)
        return against(expected);
    return {};
}

} // namespace roomrun
