#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The language the desktop asks programs to speak, and which of the offered languages serves
// it. A user who starts the program (or opens an entry link) from an English desktop expects
// English without naming it on the command line.
class DesktopLanguage
{
public:
    // An environment variable's value; empty when it is not set.
    using Environment = std::function<QString(const char *name)>;

    // The locale that decides the messages' language by the usual rule: LC_ALL, else
    // LC_MESSAGES, else LANG, the first that is set and not empty, without its encoding and
    // modifier ("en_US.UTF-8" gives "en_US"). Empty when none is set.
    static QString requested(const Environment &environment);

    // The offered code that serves `locale`: the same code, else the first offered code of the
    // same language ("en_GB" or "en" gives "en_US"). Empty when none does ("C", "POSIX", a
    // language nobody offers).
    static QString choose(const QString &locale, const QStringList &offered);
};
