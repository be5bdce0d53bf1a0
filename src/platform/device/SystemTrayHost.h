#pragma once

#include "platform/device/TrayHost.h"

#include <QPointer>

namespace platform::device {

class XcbTraySelection;

// The window system's tray. On X11 a tray is a manager owning the tray selection, asked of the
// X server itself each time (Qt keeps the owner it found first, and misses it going when that
// happens before Qt next flushes its requests); elsewhere, and where the desktop's tray is the
// session bus's status notifier host that Qt then uses instead, as Qt sees it.
class SystemTrayHost : public TrayHost
{
public:
    SystemTrayHost();
    ~SystemTrayHost() override;
    bool available() const override;

private:
    QPointer<XcbTraySelection> m_selection;     // on X11 only; goes with the application
};

} // namespace platform::device
