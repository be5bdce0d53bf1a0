#pragma once

#include "platform/device/TrayHost.h"

namespace platform::device {

// A tray for tests: there or not, as the test says (none at first).
class FakeTrayHost : public TrayHost
{
public:
    explicit FakeTrayHost(bool present = false) : m_present(present) {}
    bool available() const override { return m_present; }
    void setAvailable(bool present) { m_present = present; }

private:
    bool m_present;
};

} // namespace platform::device
