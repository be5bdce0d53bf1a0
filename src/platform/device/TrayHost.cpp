/*
 * Selects the process-wide tray host through Installed, making a SystemTrayHost only when none is
 * installed on asking.
 */
#include "platform/device/TrayHost.h"

#include "platform/device/SystemTrayHost.h"

namespace platform::device {

TrayHost &TrayHost::instance()
{
    return Installed<TrayHost>::orDefault<SystemTrayHost>();
}

void TrayHost::setInstance(TrayHost *host)
{
    Installed<TrayHost>::set(host);
}

} // namespace platform::device
