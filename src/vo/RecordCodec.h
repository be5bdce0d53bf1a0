#pragma once

#include "platform/binding/ObservableObject.h"
#include "platform/value/Value.h"
#include "vo/FieldSource.h"

#include <QString>
#include <QStringList>

// Moves observable records to and from their dynamic form, by the records' generated
// property tables.
class RecordCodec
{
public:
    // Copies the named fields from `source` into `record` through its setters, each by the
    // rule of the property's type, in the order given. Does nothing when the source is missing.
    // Returns false when it stopped early.
    static bool fill(platform::binding::ObservableObject &record, const FieldSource &source,
                     const QStringList &order);

    // An anonymous object with one field per property (base class properties first, each class
    // in declaration order), leaving out the names in `omit`. Null text travels as null.
    static platform::Value toValue(const platform::binding::ObservableObject &record,
                                   const QStringList &omit = {});

    // "Class{name: value, ...}" for diagnostics; the names in `omit` show as "***" so that a
    // secret never reaches a log.
    static QString debugString(const platform::binding::ObservableObject &record,
                               const QStringList &omit = {});
};
