#include "platform/device/ScreenGrabber.h"

#include "platform/device/DesktopScreenGrabber.h"

namespace platform::device {

namespace {
ScreenGrabber *g_installedGrabber = nullptr;
}

ScreenGrabber &ScreenGrabber::instance()
{
    static DesktopScreenGrabber desktop;
    return g_installedGrabber ? *g_installedGrabber : desktop;
}

void ScreenGrabber::setInstance(ScreenGrabber *grabber)
{
    g_installedGrabber = grabber;
}

} // namespace platform::device
