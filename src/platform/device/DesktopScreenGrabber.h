#pragma once

#include "platform/device/ScreenGrabber.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace platform::device {

// The desktop's screen grabber. Where the window system lets a program read the screen (X11, a
// virtual or offscreen display) it reads the primary screen whole; under Wayland, which does
// not, it asks the desktop portal's screenshot service over the session bus. Without either,
// the grab is unavailable.
class DesktopScreenGrabber : public ScreenGrabber
{
public:
    enum class Route { Direct, Portal };
    // The route for a Qt platform plugin name ("xcb", "offscreen", "wayland", ...).
    static Route routeFor(const QString &platformName);

    // `bus`: where the portal is asked; the session bus, reached only when the portal is, unless a
    // test gives another one.
    explicit DesktopScreenGrabber(std::optional<QDBusConnection> bus = std::nullopt);
    // The route this grabber takes; the running application's unless set.
    void setRoute(Route route) { m_route = route; m_routeSet = true; }

    void grab(QObject *context, Handler onShot) override;

private:
    void grabDirectly(QObject *context, Handler onShot);
    void grabThroughPortal(QObject *context, Handler onShot);

    std::optional<QDBusConnection> m_bus;
    Route m_route = Route::Direct;
    bool m_routeSet = false;
};

} // namespace platform::device
