#pragma once

#include "model/DeviceBanLock.h"

#include <QString>

class QWidget;

// How the views show an own camera or microphone switch of the signed-in user: while a
// room-wide ban covers her (DeviceBanLock) the switch is disabled, so it is greyed and a click
// on it does nothing, and its tip says that the room's manager turned the device off for
// everyone; otherwise it is live with its ordinary tip. A disabled switch still shows its tip
// under a resting pointer: Qt asks a disabled widget for its tip too, and ToolTipHost answers it.
class OwnSwitchLock
{
public:
    OwnSwitchLock() = delete;

    // Applies the room model's current user and room to `control`; true while it is locked.
    static bool show(QWidget *control, DeviceBanLock::Device device, const QString &ordinaryTip);
};
