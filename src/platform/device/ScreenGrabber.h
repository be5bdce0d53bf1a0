#pragma once

#include "platform/device/Installed.h"

#include <QImage>

#include <functional>

class QObject;

namespace platform::device {

// Takes a picture of the whole screen, as the desktop lets a program take one: directly where
// the window system allows it (X11, a virtual or offscreen display), through the desktop's
// screenshot service where it does not (Wayland). Every grab answers exactly once, later, on
// the UI thread, and only while `context` lives.
class ScreenGrabber
{
public:
    enum class Outcome {
        Taken,          // `picture` holds the screen
        Cancelled,      // the user declined in the desktop's own dialog
        Unavailable,    // the desktop offers no way to take one, or taking it failed
    };
    struct Shot {
        Outcome outcome = Outcome::Unavailable;
        QImage picture;
    };
    using Handler = std::function<void(const Shot &shot)>;

    virtual ~ScreenGrabber() = default;

    virtual void grab(QObject *context, Handler onShot) = 0;

    // The process-wide grabber: the desktop's unless a test installed another one.
    static ScreenGrabber &instance();
    static void setInstance(ScreenGrabber *grabber);     // nullptr restores the desktop's
};

// Installs a grabber for the lifetime of the scope (tests).
using ScreenGrabberScope = InstalledScope<ScreenGrabber>;

} // namespace platform::device
