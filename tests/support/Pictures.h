#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QList>
#include <QPointer>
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

// Lets the views do what a change left for the event loop, as it would before the next paint:
// the layout requests, polish, language changes and the calls the views posted to themselves.
// Each may post more (a layout that grows hands the request on to its parent's layout in a new
// posted event), so the events posted to widgets are sent round by round until a round delivers
// none, at most 60 rounds. Nothing else runs (no timers, sockets or replies): this waits on
// exactly the views' own work, never on a time.
inline void settleLayouts()
{
    struct Deliveries : QObject
    {
        Deliveries() { QCoreApplication::instance()->installEventFilter(this); }
        ~Deliveries() override { QCoreApplication::instance()->removeEventFilter(this); }
        bool eventFilter(QObject *watched, QEvent *) override
        {
            count += watched->isWidgetType() ? 1 : 0;
            return false;
        }
        int count = 0;
    } deliveries;
    for (int round = 0; round < 60; ++round) {
        deliveries.count = 0;
        // A delivered event may delete other widgets of the list.
        QList<QPointer<QWidget>> widgets;
        for (QWidget *widget : QApplication::allWidgets())
            widgets << widget;
        for (const QPointer<QWidget> &widget : widgets)
            if (widget)
                QCoreApplication::sendPostedEvents(widget, 0);
        if (deliveries.count == 0)
            return;
    }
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
