#pragma once

#include "RoomRunStep.h"

#include <QList>
#include <QString>

#include <functional>
#include <random>

class ClientProcess;
class RoomRunModel;
class RoomRunWorld;
struct RoomRunAction;

// The user actions a room run draws from (the families of RoomRunAction.h), each done as its
// user does it through the client's test socket (pointer and keys only), or to the processes as
// the desktop or the network does it (a window closed, a program started late or frozen, a
// connection broken, the server restarted).
class RoomRunCatalogue
{
public:
    RoomRunCatalogue(RoomRunWorld &world, RoomRunModel &model);

    // A step the model allows now, every choice taken from `random`; an empty action when none.
    RoomRunStep draw(std::mt19937_64 &random) const;
    // Whether the model allows `step` now (a replayed step may no longer be possible).
    bool allows(const RoomRunStep &step) const;
    // Does the step and changes the model as it should change the room; what kept the user
    // from doing it (empty: done).
    QString perform(const RoomRunStep &step);
    // How long the clients may take to agree with the room after the step.
    int settleMs(const RoomRunStep &step) const;
    // Whether the server decides when the room is back after the step (lost connections).
    bool serverDecides(const RoomRunStep &step) const;
    // The names of the catalogue's actions.
    static QStringList actions();
    // The family of an action (RoomRunAction.h): "room", "player", "boards", "chat", "polling".
    static QString familyOf(const QString &action);
    // Actions never drawn (a fault known and not yet mended, say, so that a run looks past it).
    void leaveOut(const QStringList &actions) { m_leftOut = actions; }

private:
    const RoomRunAction *entry(const QString &action) const;
    QList<int> argsOf(const RoomRunAction &entry, const QString &who) const;

    RoomRunWorld &m_world;
    RoomRunModel &m_model;
    QStringList m_leftOut;
};
