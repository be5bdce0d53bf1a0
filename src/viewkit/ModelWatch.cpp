/*
 * Builds watches that report when an owner's property gets a new record or list, and when that
 * record or list changes inside. A factory stores the property name, the getter and the callback;
 * follow then connects to the owner, and attach connects to whatever the getter returns at that
 * moment. Record changes pass through a RecordWatch, list changes through the connections in
 * m_inner, and both end in m_fn.
 */
#include "viewkit/ModelWatch.h"

#include "platform/binding/ObservableListBase.h"
#include "platform/binding/PropertyChangeEvent.h"

using platform::binding::ObservableListBase;
using platform::binding::ObservableObject;
using platform::binding::PropertyChangeEvent;

ModelWatch::ModelWatch(QObject *context, FieldFn fn) : QObject(context), m_fn(std::move(fn)) {}

namespace {

ModelWatch::FieldFn anyField(std::function<void()> fn)
{
    return [fn = std::move(fn)](const QString &) { fn(); };
}

} // namespace

ModelWatch *ModelWatch::record(ObservableObject *owner, const QString &property, RecordGetter get,
                               const QStringList &fields, QObject *context, std::function<void()> fn)
{
    auto *watch = new ModelWatch(context, anyField(std::move(fn)));
    watch->m_property = property;
    watch->m_getRecord = std::move(get);
    // Its presence makes attach take the record branch, so it has to be set before follow runs. It
    // holds its own copy of m_fn.
    watch->m_record = std::make_unique<RecordWatch>(watch, fields, watch->m_fn);
    return watch->follow(owner);
}

ModelWatch *ModelWatch::recordFields(ObservableObject *owner, const QString &property, RecordGetter get,
                                     QObject *context, FieldFn fn)
{
    auto *watch = new ModelWatch(context, std::move(fn));
    watch->m_property = property;
    watch->m_getRecord = std::move(get);
    // The empty field list lets every announced field through, and its name reaches fn.
    watch->m_record = std::make_unique<RecordWatch>(watch, QStringList(), watch->m_fn);
    return watch->follow(owner);
}

ModelWatch *ModelWatch::list(ObservableObject *owner, const QString &property, ListGetter get, QObject *context,
                             std::function<void()> fn)
{
    auto *watch = new ModelWatch(context, anyField(std::move(fn)));
    watch->m_property = property;
    watch->m_getList = std::move(get);
    return watch->follow(owner);
}

ModelWatch *ModelWatch::follow(ObservableObject *owner)
{
    // A new value of the owner's property re-attaches to the new record or list, then reports.
    connect(owner, &ObservableObject::propertyChange, this, [this](const PropertyChangeEvent &event) {
        if (event.property != m_property)
            return;
        // Attaching first means the callback runs with the new record or list already followed.
        attach();
        m_fn(QString());
    });
    // This first attach only connects: m_fn is not run for the value already there.
    attach();
    return this;
}

void ModelWatch::attach()
{
    if (m_record) {
        m_record->follow(m_getRecord());
        return;
    }
    // Dropped before the getter is asked, so a null list leaves no connection to the old one.
    for (auto &connection : m_inner)
        disconnect(connection);
    ObservableListBase *list = m_getList ? m_getList() : nullptr;
    if (!list)
        return;
    auto run = [this] { m_fn(QString()); };
    m_inner[0] = connect(list, &ObservableListBase::itemsAdded, this, run);
    m_inner[1] = connect(list, &ObservableListBase::itemsRemoved, this, run);
    m_inner[2] = connect(list, &ObservableListBase::itemReplaced, this, run);
    m_inner[3] = connect(list, &ObservableListBase::itemMoved, this, run);
    m_inner[4] = connect(list, &ObservableListBase::reset, this, run);
}
