#pragma once

#include <QList>
#include <QString>

// One user action of a room run: what is done (an entry of the catalogue), by or to whom (an
// account), and a number the action reads (a layout, a path to the switch). The steps of a run
// are kept as drawn, so that the shrinker replays any part of them without the generator.
struct RoomRunStep
{
    QString action;
    QString who;
    int arg = 0;

    QString text() const { return arg ? QStringLiteral("%1 %2 %3").arg(action, who).arg(arg) : QStringLiteral("%1 %2").arg(action, who); }
};

using RoomRunSteps = QList<RoomRunStep>;
