#pragma once

#include <QStringList>

#include <memory>

class User;

// Who holds the room's management right: the presenter, an administrator, and anyone the room
// gives `roomAdmin` 1 (an assistant whose right has not been taken away). The presenter and an
// administrator hold it by their role, whatever `roomAdmin` the room data gives them: a server
// that grants nothing in its records (`roomAdmin` 0 for an administrator) takes nothing away.
// Every control that is live for managers only asks this one rule.
class ManagementRight
{
public:
    ManagementRight() = delete;

    // False for no user.
    static bool holds(const User *user);
    static bool holds(const std::shared_ptr<User> &user) { return holds(user.get()); }
    // The user's fields the rule reads, for the views that follow it, each after `prefix`
    // ("user." gives the links of the panels' bindings).
    static QStringList fields(const QString &prefix = QString());
};
