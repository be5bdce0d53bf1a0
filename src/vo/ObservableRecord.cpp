/*
 * Turns observable records into dynamic values and log text through RecordCodec, with
 * secretFields() as the omit list wherever secrets must stay out.
 */
#include "vo/ObservableRecord.h"

platform::Value ObservableRecord::toValue() const
{
    return RecordCodec::toValue(*this);
}

platform::Value ObservableRecord::toEventValue() const
{
    return RecordCodec::toValue(*this, secretFields());
}

QString ObservableRecord::debugString() const
{
    return RecordCodec::debugString(*this, secretFields());
}

QDebug operator<<(QDebug debug, const ObservableRecord &record)
{
    QDebugStateSaver saver(debug);
    debug.noquote() << record.debugString();
    return debug;
}

QDebug operator<<(QDebug debug, const ObservableRecord *record)
{
    // Checked first because the last line dereferences the pointer.
    if (!record)
        return debug << "record(null)";
    return debug << *record;
}
