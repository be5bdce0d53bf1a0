#pragma once

#include "platform/binding/ObservableProperties.h"
#include "platform/value/Value.h"
#include "vo/FieldSource.h"
#include "vo/RecordCodec.h"

#include <QDebug>

#include <memory>
#include <type_traits>

// The base of the observable value records: their dynamic form and their diagnostic text.
// A record names its secret fields; they are masked in debugString() and in the debug stream
// and left out of toEventValue(), the form for records inside classroom events.
class ObservableRecord : public platform::binding::ObservableObject
{
    Q_OBJECT
public:
    using ObservableObject::ObservableObject;

    // Every property under its name, base class properties first, secrets included.
    platform::Value toValue() const;
    // Every property but the secrets.
    platform::Value toEventValue() const;
    QString debugString() const;

protected:
    virtual QStringList secretFields() const { return {}; }

    // A new record of type R filled from `source` in the given order (all properties, in
    // declaration order, when empty).
    template <typename R>
    static std::shared_ptr<R> parseRecord(const FieldSource &source, const QStringList &order = {})
    {
        auto record = std::make_shared<R>();
        RecordCodec::fill(*record, source, order.isEmpty() ? record->propertyNames() : order);
        return record;
    }
};

QDebug operator<<(QDebug debug, const ObservableRecord &record);
QDebug operator<<(QDebug debug, const ObservableRecord *record);

// Qt asks whether a property's type can be printed when it registers the type, possibly where
// the pointed-to class is only declared; such a type is simply not printable there.
template <typename R>
    requires requires { sizeof(R); } && std::is_base_of_v<ObservableRecord, R>
QDebug operator<<(QDebug debug, const std::shared_ptr<R> &record)
{
    return debug << static_cast<const ObservableRecord *>(record.get());
}
