#pragma once

#include "platform/binding/ObservableObject.h"
#include "viewkit/RecordWatch.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform::binding {
class ObservableListBase;
}

// Watches one link deeper than a plain binding: a record or a list that an observable owner
// holds in a property (the model's `currentUser`, `currentRoom`, `userList`, ...). `fn` runs
// when the owner replaces it and when the record announces a change of one of `fields` (any
// field when the list is empty) or the list adds, removes, moves or replaces an item. It lives
// as a child of `context` and stops with it. Every view that follows a record of the model does
// it through here (ViewBinding's rules and the panels' binding tables included).
class ModelWatch : public QObject
{
    Q_OBJECT
public:
    using RecordGetter = std::function<platform::binding::ObservableObject *()>;
    using ListGetter = std::function<platform::binding::ObservableListBase *()>;
    // Told which field changed; an empty name when the owner replaced the record.
    using FieldFn = RecordWatch::FieldFn;

    static ModelWatch *record(platform::binding::ObservableObject *owner, const QString &property, RecordGetter get,
                              const QStringList &fields, QObject *context, std::function<void()> fn);
    // Every field of the record, by name.
    static ModelWatch *recordFields(platform::binding::ObservableObject *owner, const QString &property,
                                    RecordGetter get, QObject *context, FieldFn fn);
    static ModelWatch *list(platform::binding::ObservableObject *owner, const QString &property, ListGetter get,
                            QObject *context, std::function<void()> fn);

private:
    ModelWatch(QObject *context, FieldFn fn);
    ModelWatch *follow(platform::binding::ObservableObject *owner);
    void attach();

    QString m_property;
    RecordGetter m_getRecord;
    ListGetter m_getList;
    FieldFn m_fn;
    std::unique_ptr<RecordWatch> m_record;
    QMetaObject::Connection m_inner[5];
};
