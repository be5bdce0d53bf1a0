#pragma once

#include <QStringList>

class User;

// Who holds the room's management right: the presenter, an administrator, and anyone the room
// gives `roomAdmin` 1 (an assistant whose right has not been taken away). The presenter and an
// administrator hold it by their role, whatever `roomAdmin` the room data gives them.
class ManagementRight
{
public:
    ManagementRight() = delete;

    // False for no user.
    static bool holds(const User *user);
    // The user's fields the rule reads, for the views that follow it.
    static QStringList fields();
};
