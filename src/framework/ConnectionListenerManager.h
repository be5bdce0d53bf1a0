#pragma once

#include "framework/ConnectionListener.h"
#include "framework/ListenerManager.h"

// The one registry of connection listeners of the process.
class ConnectionListenerManager : public ListenerManager
{
public:
    static ConnectionListenerManager *getInstance()
    {
        static ConnectionListenerManager instance;
        return &instance;
    }

    // The listener under `id`; null when there is none or it is of the other kind.
    std::shared_ptr<ConnectionListener> getListener(const QString &id) const { return listenerAs<ConnectionListener>(id); }

private:
    ConnectionListenerManager() = default;
};
