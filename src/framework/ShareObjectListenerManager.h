#pragma once

#include "framework/ListenerManager.h"
#include "framework/ShareObjectListener.h"

// The one registry of shared-object listeners of the process.
class ShareObjectListenerManager : public ListenerManager
{
public:
    static ShareObjectListenerManager *getInstance()
    {
        static ShareObjectListenerManager instance;
        return &instance;
    }

    // The listener under `id`; null when there is none or it is of the other kind.
    std::shared_ptr<ShareObjectListener> getListener(const QString &id) const { return listenerAs<ShareObjectListener>(id); }

private:
    ShareObjectListenerManager() = default;
};
