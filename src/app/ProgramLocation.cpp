/*
 * Keeps one process-wide override of the base address; while it is empty, the executable's folder
 * is used.
 */
#include "app/ProgramLocation.h"

#include <QCoreApplication>

namespace {

QUrl &overrideBase()
{
    static QUrl base;
    return base;
}

} // namespace

QUrl ProgramLocation::base()
{
    if (!overrideBase().isEmpty())
        return overrideBase();
    // The trailing slash keeps the last folder in the base: "a.xml" against /opt/app without it
    // would resolve to /opt/a.xml.
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

void ProgramLocation::setBase(const QUrl &base) { overrideBase() = base; }

QUrl ProgramLocation::resolve(const QString &address) { return base().resolved(QUrl(address)); }
