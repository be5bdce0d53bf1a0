/*
 * Reads and writes class-level properties by name and sends out their change notifications. In the
 * generated tables a write by name runs the class's static setter, which comes back through
 * assignProperty, so notifyPropertyChange runs only when the change rule sees a new value.
 */
#include "platform/binding/StaticPropertyDispatcher.h"

namespace platform::binding {

StaticPropertyDispatcher::StaticPropertyDispatcher(QString className, std::vector<Entry> entries)
    : m_className(std::move(className)), m_entries(std::move(entries))
{
}

const StaticPropertyDispatcher::Entry *StaticPropertyDispatcher::find(QStringView name) const
{
    for (const Entry &e : m_entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

QVariant StaticPropertyDispatcher::propertyValue(QStringView name) const
{
    const Entry *e = find(name);
    return e ? e->get() : QVariant();
}

bool StaticPropertyDispatcher::setPropertyValue(QStringView name, const QVariant &value)
{
    const Entry *e = find(name);
    // False covers both an unknown name and a value the entry refuses; with generated entries,
    // true means accepted, even if the property already held that value.
    return e && e->set(value);
}

QStringList StaticPropertyDispatcher::propertyNames() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        out.append(e.name);
    return out;
}

void StaticPropertyDispatcher::notifyPropertyChange(const QString &name, const QVariant &oldValue,
                                                    const QVariant &newValue)
{
    PropertyChangeEvent event;
    event.className = m_className;
    event.property = name;
    event.oldValue = oldValue;
    event.newValue = newValue;
    emit propertyChange(event);
}

} // namespace platform::binding
