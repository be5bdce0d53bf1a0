#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform::events {

EventDispatcher &EventDispatcher::instance()
{
    static EventDispatcher dispatcher;
    return dispatcher;
}

EventDispatcher::ListenerId EventDispatcher::addEventListener(const QString &type, Listener listener,
                                                              int priority, QObject *context)
{
    const ListenerId id = m_nextId++;
    QList<Entry> &list = m_listeners[type];
    // Keep each type's list ordered: higher priority first, equal priorities in arrival order.
    auto pos = std::find_if(list.begin(), list.end(), [priority](const Entry &e) { return e.priority < priority; });
    list.insert(pos, Entry{id, priority, std::move(listener), context, context != nullptr});
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id)
{
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (it->removeIf([id](const Entry &e) { return e.id == id; }) > 0)
            return;
    }
}

bool EventDispatcher::hasEventListener(const QString &type) const
{
    auto it = m_listeners.constFind(type);
    if (it == m_listeners.constEnd())
        return false;
    return std::any_of(it->begin(), it->end(), [](const Entry &e) { return !e.hasContext || e.context; });
}

bool EventDispatcher::dispatchEvent(const EventPtr &event)
{
    if (!event)
        return false;
    auto it = m_listeners.find(event->type());
    if (it == m_listeners.end())
        return false;
    it->removeIf([](const Entry &e) { return e.hasContext && !e.context; });
    // Work on a snapshot so listeners may add or remove listeners while we deliver; a listener
    // removed by an earlier one in this round is skipped.
    const QList<Entry> snapshot = *it;
    bool delivered = false;
    for (const Entry &entry : snapshot) {
        const auto &current = m_listeners.value(event->type());
        const bool stillThere = std::any_of(current.begin(), current.end(),
                                            [&](const Entry &e) { return e.id == entry.id; });
        if (!stillThere || (entry.hasContext && !entry.context))
            continue;
        entry.listener(event);
        delivered = true;
    }
    return delivered;
}

} // namespace platform::events
