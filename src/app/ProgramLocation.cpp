#include "app/ProgramLocation.h"

#include <QCoreApplication>
#include <QRandomGenerator>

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
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

void ProgramLocation::setBase(const QUrl &base) { overrideBase() = base; }

QUrl ProgramLocation::resolve(const QString &address) { return base().resolved(QUrl(address)); }

QString ProgramLocation::randomText()
{
    return QString::number(QRandomGenerator::global()->generateDouble(), 'g', 16);
}
