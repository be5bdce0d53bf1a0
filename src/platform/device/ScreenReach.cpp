#include "platform/device/ScreenReach.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::device {

QRegion ScreenReach::of(const QRect &global, const QScreen *screen)
{
    QRegion reach;
    for (const QRect &part : byMonitor(global, screen))
        reach += part;
    return reach;
}

QList<QRect> ScreenReach::byMonitor(const QRect &global, const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // A window's own screen is only the one that holds most of it: every monitor of the same
    // desktop holds its part.
    QList<QRect> parts;
    for (const QScreen *sibling : screen->virtualSiblings()) {
        const QRect part = sibling->availableGeometry() & global;
        if (!part.isEmpty())
            parts << part;
    }
    return parts;
}

} // namespace platform::device
