/*
 * A standard folder that is unset or missing gives the home path.
 */
#include "common/UserFolder.h"

#include <QDir>

QString UserFolder::of(QStandardPaths::StandardLocation kind)
{
    const QString folder = QStandardPaths::writableLocation(kind);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}
