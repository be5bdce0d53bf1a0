#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// How the common widgets look up their texts in the language tables: the application installs
// the tables' lookup at start-up; until then every key gives empty text (as a missing key does).
class UIText
{
public:
    using Lookup = std::function<QString(const QString &key, const QStringList &args)>;
    static void setLookup(Lookup lookup);
    static QString get(const QString &key, const QStringList &args = {});
};
