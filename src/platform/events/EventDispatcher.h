#pragma once

#include "platform/events/Event.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>

namespace platform::events {

// Delivers events to listeners registered by type, synchronously: when dispatchEvent returns,
// every listener has run, including those of events dispatched from inside a listener.
// Listeners run by descending priority, then in the order they were added. A listener may be
// tied to a context object and is dropped once that object dies.
class EventDispatcher
{
public:
    using Listener = std::function<void(const EventPtr &)>;
    using ListenerId = quint64;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher &) = delete;
    EventDispatcher &operator=(const EventDispatcher &) = delete;

    // The one dispatcher of the application.
    static EventDispatcher &instance();

    ListenerId addEventListener(const QString &type, Listener listener, int priority = 0,
                                QObject *context = nullptr);
    void removeEventListener(ListenerId id);
    bool hasEventListener(const QString &type) const;

    // Returns false when no listener took the event.
    bool dispatchEvent(const EventPtr &event);

private:
    struct Entry {
        ListenerId id;
        int priority;
        Listener listener;
        QPointer<QObject> context;
        bool hasContext;
    };
    QHash<QString, QList<Entry>> m_listeners;
    ListenerId m_nextId = 1;
};

} // namespace platform::events
