#pragma once

#include "RoomRunStep.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class RoomRunModel;
class RoomRunWorld;

// One user action a room run may draw: who may do it in the model's room (empty: nobody now);
// the numbers it may take for that person (one 0 unless it says otherwise); how it is done, as
// its user does it through the client's test socket; what it changes in the model; how long
// the room may take to agree afterwards, and whether the server decides when the room is back
// (connections lost and made again: the room must then stay the same a while before the whole
// of it is compared).
struct RoomRunAction
{
    const char *action;
    int weight;
    std::function<QStringList(const RoomRunModel &)> who;
    std::function<QList<int>(const RoomRunModel &, const QString &)> args;
    std::function<QString(RoomRunWorld &, RoomRunModel &, const RoomRunStep &)> perform;
    int settleMs = 20000;
    bool serverDecides = false;
};

namespace roomrun {

// The families of actions, each in a file of its own; the catalogue draws from all of them.
// The room's people, modes, cells, switches, hands and connections.
const QList<RoomRunAction> &roomActions();
// The room's shared player: its file opened and closed, paused, played and sought.
const QList<RoomRunAction> &playerActions();
// The whiteboards: strokes, tabs and pages.
const QList<RoomRunAction> &boardActions();
// The chat: lines said, the room's ban and one participant's, and their lifts.
const QList<RoomRunAction> &chatActions();
// Video polling started, its candidates changed, stopped.
const QList<RoomRunAction> &pollingActions();

} // namespace roomrun
