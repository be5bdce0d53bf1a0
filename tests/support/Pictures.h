#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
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

// Lets every layout that a change asked to redo do so, as the event loop would before the
// next paint: a layout that grows hands the request on to its parent's layout in a new posted
// event, which one processEvents() leaves for the next turn.
inline void settleLayouts()
{
    for (int round = 0; round < 16; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Saves a picture of `widget` as <pictures folder>/<name>.png for people to look at, as the
// user sees it once its layouts have settled. View tests call it for each main state of a
// view; nothing compares the pictures.
inline bool savePicture(QWidget *widget, const QString &name)
{
    settleLayouts();
    const QString dir = picturesDir();
    return widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace testsupport
