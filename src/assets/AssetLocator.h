#pragma once

#include <QString>

// Where the program's own assets folder is (images, emoticons, sample configuration and
// language files). Looked up once: an explicit root set by the program or a test, then the
// CLASSROOM_ASSETS environment variable, then an "assets" folder next to the binary or one
// level up, then the source tree's folder compiled in.
class AssetLocator
{
public:
    static QString root();
    static void setRoot(const QString &dir);       // empty restores the automatic search
    // Absolute path of a file inside the assets folder.
    static QString path(const QString &relative);
};
