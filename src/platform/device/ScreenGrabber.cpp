/*
 * Selects the process-wide grabber through Installed; a DesktopScreenGrabber is made only when
 * asked for with none installed.
 */
#include "platform/device/ScreenGrabber.h"

#include "platform/device/DesktopScreenGrabber.h"

namespace platform::device {

ScreenGrabber &ScreenGrabber::instance()
{
    return Installed<ScreenGrabber>::orDefault<DesktopScreenGrabber>();
}

void ScreenGrabber::setInstance(ScreenGrabber *grabber)
{
    Installed<ScreenGrabber>::set(grabber);
}

} // namespace platform::device
