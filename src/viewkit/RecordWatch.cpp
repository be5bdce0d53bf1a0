/*
 * Keeps at most one connection, from the followed record to a lambda that filters by field name
 * and calls the callback.
 */
#include "viewkit/RecordWatch.h"

#include "platform/binding/ObservableObject.h"
#include "platform/binding/PropertyChangeEvent.h"

using platform::binding::ObservableObject;
using platform::binding::PropertyChangeEvent;

RecordWatch::RecordWatch(QObject *context, QStringList fields, FieldFn fn)
    : m_context(context), m_fields(std::move(fields)), m_fn(std::move(fn))
{
}

RecordWatch::~RecordWatch()
{
    // The lambda captures this, but the connection is bound to m_context, which may live longer,
    // so it has to be cut here.
    QObject::disconnect(m_connection);
}

void RecordWatch::follow(ObservableObject *record)
{
    // Done before the null check, so that following null simply stops the watch.
    QObject::disconnect(m_connection);
    if (!record)
        return;
    m_connection = QObject::connect(record, &ObservableObject::propertyChange, m_context,
                                    [this](const PropertyChangeEvent &event) {
                                        if (m_fields.isEmpty() || m_fields.contains(event.property))
                                            m_fn(event.property);
                                    });
}
