#pragma once

#include <QList>
#include <QRect>
#include <QRegion>

class QScreen;

namespace platform::device {

// What of a rectangle on the desktop a user can see and point at: the parts of it that lie on
// the screens of its desktop, less what the desktop keeps there for itself (panels, docks). A
// window spread over several monitors reaches onto each of them, and monitors of different
// sizes need not line up, so the reach is a region rather than a rectangle.
class ScreenReach
{
public:
    // `global` in desktop coordinates; `screen` is a screen of the desktop it lies on (a
    // window's own screen), or null for the primary screen's desktop.
    static QRegion of(const QRect &global, const QScreen *screen);
    // The same, monitor by monitor: the part of `global` on each screen of its desktop, less the
    // desktop's own, where that part is not empty (a rectangle each).
    static QList<QRect> byMonitor(const QRect &global, const QScreen *screen);
};

} // namespace platform::device
