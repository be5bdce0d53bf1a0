#pragma once

#include <QStandardPaths>
#include <QString>

// Where a file dialog starts: the user's own folder of that kind (downloads for a save,
// pictures for an upload), where people look for such files, or the home folder where the
// desktop has none. Never the folder the program was started from.
class UserFolder
{
public:
    static QString of(QStandardPaths::StandardLocation kind);
};
