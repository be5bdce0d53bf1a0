#include "platform/device/ScreenReach.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::device {

QRegion ScreenReach::of(const QRect &global, const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // A window's own screen is only the one that holds most of it: every monitor of the same
    // desktop holds its part.
    QRegion available;
    for (const QScreen *sibling : screen->virtualSiblings())
        available += sibling->availableGeometry();
    return available & global;
}

} // namespace platform::device
