#pragma once

#include "platform/binding/ObservableObject.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace platform::binding {
class ObservableListBase;
}

// Watches one link deeper than a plain binding: a record or a list that an observable owner
// holds in a property (the model's `currentUser`, `currentRoom`, `userList`, ...). `fn` runs
// when the owner replaces it and when the record announces a change of one of `fields` (any
// field when the list is empty) or the list adds, removes, moves or replaces an item. It lives
// as a child of `context` and stops with it.
class ModelWatch : public QObject
{
    Q_OBJECT
public:
    using RecordGetter = std::function<platform::binding::ObservableObject *()>;
    using ListGetter = std::function<platform::binding::ObservableListBase *()>;

    static ModelWatch *record(platform::binding::ObservableObject *owner, const QString &property, RecordGetter get,
                              const QStringList &fields, QObject *context, std::function<void()> fn);
    static ModelWatch *list(platform::binding::ObservableObject *owner, const QString &property, ListGetter get,
                            QObject *context, std::function<void()> fn);

private:
    ModelWatch(QObject *context, std::function<void()> fn);
    ModelWatch *follow(platform::binding::ObservableObject *owner);
    void attach();

    QString m_property;
    QStringList m_fields;
    RecordGetter m_getRecord;
    ListGetter m_getList;
    std::function<void()> m_fn;
    QMetaObject::Connection m_inner[5];
};
