/*
 * Gives objects access to properties by name through a chain of property tables, and announces
 * changes with one signal. Lookups start at m_propertyTable, the table linked last.
 */
#include "platform/binding/ObservableObject.h"

#include <QMetaMethod>

namespace platform::binding {

ObservableObject::ObservableObject(QObject *parent) : QObject(parent) {}

ObservableObject::~ObservableObject() = default;

QVariant ObservableObject::propertyValue(QStringView name) const
{
    if (m_propertyTable) {
        if (const PropertyTable::Entry *e = m_propertyTable->find(name))
            return e->get(*this);
    }
    // Names without a table entry are read as ordinary Qt properties; setPropertyValue has no such
    // fallback and returns false for them.
    return QObject::property(name.toUtf8().constData());
}

bool ObservableObject::setPropertyValue(QStringView name, const QVariant &value)
{
    if (!m_propertyTable)
        return false;
    const PropertyTable::Entry *e = m_propertyTable->find(name);
    return e && e->set(*this, value);
}

bool ObservableObject::hasObservableProperty(QStringView name) const
{
    return findProperty(name) != nullptr;
}

const PropertyTable::Entry *ObservableObject::findProperty(QStringView name) const
{
    return m_propertyTable ? m_propertyTable->find(name) : nullptr;
}

QStringList ObservableObject::propertyNames() const
{
    return m_propertyTable ? m_propertyTable->names() : QStringList();
}

bool ObservableObject::hasPropertyChangeListener() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&ObservableObject::propertyChange);
    return isSignalConnected(signal);
}

void ObservableObject::notifyPropertyChange(const QString &name, const QVariant &oldValue,
                                            const QVariant &newValue)
{
    PropertyChangeEvent event;
    event.source = this;
    // metaObject() is virtual, so this names the object's most derived class once construction is
    // complete.
    event.className = QString::fromLatin1(metaObject()->className());
    event.property = name;
    event.oldValue = oldValue;
    event.newValue = newValue;
    emit propertyChange(event);
}

void ObservableObject::linkPropertyTable(PropertyTable &table)
{
    // The parent is set on the first link only, to the table this object had until then. A base
    // class must therefore link before its derived class, or the derived table would keep the
    // wrong parent for later objects too.
    if (!table.linked) {
        table.parent = m_propertyTable;
        table.linked = true;
    }
    m_propertyTable = &table;
}

} // namespace platform::binding
