#pragma once

#include "platform/value/Value.h"

#include <QStringList>

#include <functional>

namespace platform::binding {
class ObservableObject;
}

// Copies the fields of an untyped server object into a typed record.
//
// For each field the record declares, in declaration order: when the source has a field of that
// name whose value is neither null nor undefined and whose text form is not empty, the value is
// assigned, converted to the field's type. Other fields keep their values, so the record's
// defaults stand for absent, null and empty fields. A source that is no object copies nothing.
class PropertyUtil
{
public:
    // A record with observable properties: each property, base class properties first.
    static void copy(platform::binding::ObservableObject &target, const platform::Value &source);

    // A plain record with public fields that names them and sets one by name (as `Message` does).
    template <typename Record>
        requires requires(Record &r, const QString &name, const platform::Value &v) {
            { Record::fieldNames() } -> std::convertible_to<QStringList>;
            r.setField(name, v);
        }
    static void copy(Record &target, const platform::Value &source)
    {
        copyFields(Record::fieldNames(), source,
                   [&target](const QString &name, const platform::Value &value) { target.setField(name, value); });
    }

private:
    static void copyFields(const QStringList &names, const platform::Value &source,
                           const std::function<void(const QString &, const platform::Value &)> &assign);
};
