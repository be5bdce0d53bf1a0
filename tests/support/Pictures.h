#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QWidget>

namespace testsupport {

// The folder pictures go to: <build tree>/pictures when run by ctest (its environment names it;
// a compiled-in path would make every test source differ between two clones for ccache), else
// "pictures" beside the test program, which lives in the build tree too. Never the current
// folder: a test started from the checkout would leave pictures in the sources.
inline QString picturesDir()
{
    const QString named = qEnvironmentVariable("CLASSROOM_PICTURES_DIR");
    const QString dir = named.isEmpty()
        ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pictures"))
        : named;
    QDir().mkpath(dir);
    return dir;
}

// Saves a picture of `widget` as <pictures folder>/<name>.png for people to look at. View
// tests call it for each main state of a view; nothing compares the pictures.
inline bool savePicture(QWidget *widget, const QString &name)
{
    const QString dir = picturesDir();
    return widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace testsupport
