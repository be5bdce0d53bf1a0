#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class RoomRunModel;

// A check of one of the room's tools as a client in the room shows it (the shared player, the
// whiteboards, the chat), beside the checker's own of the room's people, modes and pictures:
// what the client of `account` (its test hook's `state`) shows against the server's room and
// the model; empty when it agrees.
using RoomRunClientCheck = std::function<QStringList(const QString &account, const QJsonObject &state,
                                                     const QJsonObject &serverRoom, const RoomRunModel &model)>;

namespace roomrun {

// The whiteboards: the same tabs, the tab shown, each tab's page and its strokes.
QStringList boardDifferences(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom,
                             const RoomRunModel &model);

} // namespace roomrun
