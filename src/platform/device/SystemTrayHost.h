#pragma once

#include "platform/device/TrayHost.h"

namespace platform::device {

// The window system's tray as Qt sees it (on X11: a tray manager owning the tray selection).
class SystemTrayHost : public TrayHost
{
public:
    bool available() const override;
};

} // namespace platform::device
