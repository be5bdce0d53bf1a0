/*
 * Chooses the assets folder and finds files in it, then in the rendered icons' folder. An explicit
 * root takes effect whenever it is set, while the automatic search runs once, at the first root()
 * call without one, and its result is kept until the program ends.
 */
#include "assets/AssetLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString &explicitRoot()
{
    static QString root;
    return root;
}

QString searchRoot()
{
    const QString fromEnv = qEnvironmentVariable("CLASSROOM_ASSETS");
    if (!fromEnv.isEmpty() && QFileInfo(fromEnv).isDir())
        return QDir(fromEnv).absolutePath();
    // The binary's folder is known only once the application object exists; a first search before
    // that skips these candidates for good.
    if (QCoreApplication::instance()) {
        const QDir appDir(QCoreApplication::applicationDirPath());
        for (const QString &candidate : {appDir.filePath("assets"), appDir.filePath("../assets"),
                                         appDir.filePath("../share/classroom/assets")}) {
            if (QFileInfo(candidate + "/images").isDir())
                return QDir(candidate).absolutePath();
        }
    }
    return QStringLiteral(CLASSROOM_ASSETS_DIR);
}
} // namespace

QString AssetLocator::root()
{
    if (!explicitRoot().isEmpty())
        return explicitRoot();
    static const QString found = searchRoot();
    return found;
}

void AssetLocator::setRoot(const QString &dir)
{
    // Made absolute so that a later change of working directory does not move the root.
    explicitRoot() = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString AssetLocator::path(const QString &relative)
{
    return QDir(root()).filePath(relative);
}

QString AssetLocator::artworkRoot()
{
    const QString fromEnv = qEnvironmentVariable("CLASSROOM_ARTWORK");
    return fromEnv.isEmpty() ? QStringLiteral(CLASSROOM_ARTWORK_DIR) : fromEnv;
}

QString AssetLocator::find(const QString &relativeStem, std::initializer_list<const char *> suffixes)
{
    // The folder outranks the suffix: a .gif in the assets folder wins over a .png among the
    // rendered icons.
    for (const QString &folder : {root(), artworkRoot()}) {
        const QString stem = QDir(folder).filePath(relativeStem);
        for (const char *suffix : suffixes)
            if (QFileInfo::exists(stem + QLatin1String(suffix)))
                return stem + QLatin1String(suffix);
    }
    return {};
}
