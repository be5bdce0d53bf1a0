#pragma once

#include "framework/IListenerManager.h"

#include <QHash>

// A registry over one map: adding under a known identifier replaces the entry, removing clears
// it so that the identifier maps to nothing.
class ListenerManager : public IListenerManager
{
public:
    void addListener(const QString &id, std::shared_ptr<IListener> listener) override
    {
        listenerObject.insert(id, std::move(listener));
    }
    void removeListener(const QString &id) override { listenerObject.remove(id); }

protected:
    template <typename L>
    std::shared_ptr<L> listenerAs(const QString &id) const
    {
        return std::dynamic_pointer_cast<L>(listenerObject.value(id));
    }

    QHash<QString, std::shared_ptr<IListener>> listenerObject;
};
