#pragma once

#include "command/handler/RoomHandlerCommand.h"

#include <QList>

// Video polling started, stepped or ended: the room's polling state and notices, the cells of
// the grid the room shows (the stage in discussion mode, the wall in wall mode) exchanged at each
// step (the own camera following the own cell), and the user list renewed.
class PollingHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;

    // A fresh record of the first user placed in that cell, or null.
    static qvlive::UserPtr getUserByVideoIndex(int index, const QList<platform::Value> &users);
    // Whether the users list that user in the same cell.
    static bool checkExistUser(const User &user, const QList<platform::Value> &users);

private:
    void step(const platform::Value &data);
};
