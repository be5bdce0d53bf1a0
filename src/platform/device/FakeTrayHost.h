#pragma once

#include "platform/device/TrayHost.h"

namespace platform::device {

// A tray for tests: there or not, as the test says (none at first); a change is told at once.
class FakeTrayHost : public TrayHost
{
public:
    explicit FakeTrayHost(bool present = false) : m_present(present) {}
    bool available() const override { return m_present; }
    void setAvailable(bool present)
    {
        if (present == m_present)
            return;
        m_present = present;
        emit changed();
    }

private:
    bool m_present;
};

} // namespace platform::device
