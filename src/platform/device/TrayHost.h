#pragma once

#include "platform/device/Installed.h"

#include <QObject>

namespace platform::device {

// The desktop's system tray, the place a window can be kept out of sight and brought back from.
// A desktop may have none, and one that had it may lose it (its panel stopped): ask each time,
// and hear of it by `changed` where the window system tells.
class TrayHost : public QObject
{
    Q_OBJECT
public:
    ~TrayHost() override = default;

    // Whether the desktop offers a tray right now.
    virtual bool available() const = 0;

    // The process-wide tray host: the desktop's unless a test installed another one.
    static TrayHost &instance();
    static void setInstance(TrayHost *host);     // nullptr restores the desktop's

signals:
    // The tray came or went; available() says which.
    void changed();
};

// Installs a tray host for the lifetime of the scope (tests).
using TrayHostScope = InstalledScope<TrayHost>;

} // namespace platform::device
