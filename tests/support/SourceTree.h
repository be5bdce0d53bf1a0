#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace testsupport {

// The checkout the tests were built from. CTest names it in CLASSROOM_SOURCE_DIR (the build tree
// may lie anywhere); a test executable started by hand from a build tree inside the checkout finds
// it as the first folder above itself that holds the sources and the assets. A compiled-in path
// would make the test sources differ between two clones, and ccache would reuse nothing.
inline QString sourceDir()
{
    const QString named = qEnvironmentVariable("CLASSROOM_SOURCE_DIR");
    if (!named.isEmpty())
        return named;
    QDir dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    dir.cdUp();
    do {
        if (dir.exists(QStringLiteral("assets/devserver.json")) && dir.exists(QStringLiteral("src")))
            return dir.absolutePath();
    } while (dir.cdUp());
    return QString();
}

// The shipped assets folder of that checkout.
inline QString assetsDir()
{
    return sourceDir() + QStringLiteral("/assets");
}

} // namespace testsupport
