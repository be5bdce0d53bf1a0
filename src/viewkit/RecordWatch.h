#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

namespace platform::binding {
class ObservableObject;
}

// Follows the announced field changes of one record a view holds (the participant a video cell
// shows, ...); `follow` moves it to another record or to none. `fn` is told the field, and runs
// for the listed `fields` only (any field when the list is empty). It stops when it is destroyed
// or when `context` is.
class RecordWatch
{
public:
    using FieldFn = std::function<void(const QString &field)>;

    RecordWatch(QObject *context, QStringList fields, FieldFn fn);
    ~RecordWatch();
    RecordWatch(const RecordWatch &) = delete;
    RecordWatch &operator=(const RecordWatch &) = delete;

    void follow(platform::binding::ObservableObject *record);

private:
    QObject *m_context;
    QStringList m_fields;
    FieldFn m_fn;
    QMetaObject::Connection m_connection;
};
