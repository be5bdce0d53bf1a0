#pragma once

#include "platform/binding/PropertyChangeEvent.h"
#include "platform/binding/PropertyTable.h"
#include "platform/binding/PropertyTraits.h"
#include "platform/binding/VariantValue.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace platform::binding {

// The class-level dispatcher of a class with class-level observable properties
// (CLASSROOM_STATIC_PROPERTIES). Every change of such a property is announced here, whether
// or not anybody listens, with the class named as the source. It also gives by-name access to
// the class-level properties.
class StaticPropertyDispatcher : public QObject
{
    Q_OBJECT
public:
    struct Entry {
        QString name;
        QVariant (*get)();
        bool (*set)(const QVariant &value);
    };

    StaticPropertyDispatcher(QString className, std::vector<Entry> entries);

    const QString &className() const { return m_className; }

    QVariant propertyValue(QStringView name) const;
    bool setPropertyValue(QStringView name, const QVariant &value);
    QStringList propertyNames() const;

    void notifyPropertyChange(const QString &name, const QVariant &oldValue, const QVariant &newValue);

    // Generated class-level setters go through here.
    template <typename T>
    bool assignProperty(T &field, const T &value, const char *name)
    {
        return writeProperty(field, value, true,
                             [this, name](const QVariant &oldValue, const QVariant &newValue) {
                                 notifyPropertyChange(propertyPublicName(name), oldValue, newValue);
                             });
    }

signals:
    void propertyChange(const platform::binding::PropertyChangeEvent &event);

private:
    const Entry *find(QStringView name) const;

    QString m_className;
    std::vector<Entry> m_entries;
};

} // namespace platform::binding
