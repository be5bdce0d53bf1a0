/*
 * Answers a script call with no value and leaves a debug line.
 */
#include "app/PageBridge.h"

#include <QDebug>

std::optional<QString> NullPageBridge::call(const QString &)
{
    qDebug().noquote() << "page bridge: not available";
    return std::nullopt;
}
