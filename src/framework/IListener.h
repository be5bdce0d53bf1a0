#pragma once

#include "platform/events/EventDispatcher.h"

#include <QString>

// An object that holds the callbacks for one connection or one remote shared object: the five
// dispatcher operations, answered by a dispatcher of its own.
class IListener
{
public:
    using Callback = platform::events::EventDispatcher::Listener;
    using ListenerId = platform::events::EventDispatcher::ListenerId;

    virtual ~IListener() = default;

    ListenerId addEventListener(const QString &type, Callback callback, int priority = 0)
    {
        return m_dispatcher.addEventListener(type, std::move(callback), priority);
    }
    void removeEventListener(ListenerId id) { m_dispatcher.removeEventListener(id); }
    bool hasEventListener(const QString &type) const { return m_dispatcher.hasEventListener(type); }
    // Events do not bubble here, so a type triggers exactly when it has a listener.
    bool willTrigger(const QString &type) const { return hasEventListener(type); }
    bool dispatchEvent(const platform::events::EventPtr &event) { return m_dispatcher.dispatchEvent(event); }

private:
    platform::events::EventDispatcher m_dispatcher;
};
