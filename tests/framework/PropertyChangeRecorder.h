/*
 * Connects to the source's propertyChange signal on construction and appends a copy of each event
 * to a list, which a test then reads back whole, as names in arrival order, or as a count for one
 * name.
 */
#pragma once

#include "platform/binding/ObservableObject.h"
#include "platform/binding/StaticPropertyDispatcher.h"

#include <QList>
#include <QObject>
#include <QStringList>

// Records the property-change notifications of one observable object or class-level
// dispatcher for as long as it lives.
class PropertyChangeRecorder
{
public:
    using Event = platform::binding::PropertyChangeEvent;

    template <typename Source>
    explicit PropertyChangeRecorder(Source *source)
    {
        m_connection = QObject::connect(source, &Source::propertyChange,
                                        [this](const Event &event) { m_events.append(event); });
    }
    // The lambda captures this and the connect call names no receiver object, so Qt would not end
    // the connection on its own; a later signal would write into a destroyed list.
    ~PropertyChangeRecorder() { QObject::disconnect(m_connection); }
    PropertyChangeRecorder(const PropertyChangeRecorder &) = delete;
    PropertyChangeRecorder &operator=(const PropertyChangeRecorder &) = delete;

    const QList<Event> &events() const { return m_events; }
    QStringList names() const
    {
        QStringList out;
        for (const Event &event : m_events)
            out.append(event.property);
        return out;
    }
    int count(const QString &name) const { return int(names().count(name)); }
    void clear() { m_events.clear(); }

private:
    QMetaObject::Connection m_connection;
    QList<Event> m_events;
};
