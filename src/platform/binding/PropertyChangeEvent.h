#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace platform::binding {

// The "propertyChange" notification: which property of which source changed, from what to
// what. `source` is the object for instance properties and null for class-level properties,
// whose dispatcher names the class in `className`.
struct PropertyChangeEvent
{
    static constexpr const char *type = "propertyChange";
    static constexpr const char *kind = "update";

    QObject *source = nullptr;
    QString className;
    QString property;
    QVariant oldValue;
    QVariant newValue;
};

} // namespace platform::binding

Q_DECLARE_METATYPE(platform::binding::PropertyChangeEvent)
