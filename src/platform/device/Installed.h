#pragma once

namespace platform::device {

// The installed one of a process-wide service that tests replace (the clock, the keyring, the
// screen grabber): the one a test installed, or else the default, made on first use.
template <typename Service>
class Installed
{
public:
    template <typename Default>
    static Service &orDefault()
    {
        if (s_installed)
            return *s_installed;
        static Default fallback;
        return fallback;
    }
    static void set(Service *service) { s_installed = service; }

private:
    static inline Service *s_installed = nullptr;
};

// Installs a service for the lifetime of the scope (tests); the default comes back after it.
template <typename Service>
class InstalledScope
{
public:
    explicit InstalledScope(Service *service) { Service::setInstance(service); }
    ~InstalledScope() { Service::setInstance(nullptr); }
    InstalledScope(const InstalledScope &) = delete;
    InstalledScope &operator=(const InstalledScope &) = delete;
};

} // namespace platform::device
