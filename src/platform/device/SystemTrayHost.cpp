#include "platform/device/SystemTrayHost.h"

#include <QSystemTrayIcon>

namespace platform::device {

bool SystemTrayHost::available() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace platform::device
