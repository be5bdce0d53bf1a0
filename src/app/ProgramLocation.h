#pragma once

#include <QString>
#include <QUrl>

// The place the program was loaded from. The web configuration file and the language files are
// addressed relative to it; by default it is the folder of the executable.
class ProgramLocation
{
public:
    static QUrl base();
    static void setBase(const QUrl &base);      // an empty URL restores the default
    // `address` resolved against the base; an absolute address stays as it is.
    static QUrl resolve(const QString &address);
};
