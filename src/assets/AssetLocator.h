#pragma once

#include <QString>

#include <initializer_list>

// Where the program's own assets folder is (images, emoticons, sample configuration and
// language files). Looked up once: an explicit root set by the program or a test, then the
// CLASSROOM_ASSETS environment variable, then an "assets" folder next to the binary or one
// level up, then the source tree's folder compiled in. The icons and emoticons rendered by the
// build from the icon set and the emoji font are in a second folder of the same layout, which
// is searched after it.
class AssetLocator
{
public:
    static QString root();
    static void setRoot(const QString &dir);       // empty restores the automatic search
    // Absolute path of a file inside the assets folder.
    static QString path(const QString &relative);
    // The folder of the rendered icons (the CLASSROOM_ARTWORK environment variable, else the
    // build's folder compiled in).
    static QString artworkRoot();
    // The first existing file <stem><suffix> for the suffixes in order, in the assets folder and
    // then among the rendered icons; empty when there is none.
    static QString find(const QString &relativeStem, std::initializer_list<const char *> suffixes);
};
