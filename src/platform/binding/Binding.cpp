/*
 * Connects a callback to one named property of an observable source. The public overloads share a
 * template that works for both kinds of source, since it needs only propertyValue() and the
 * propertyChange signal.
 */
#include "platform/binding/Binding.h"

namespace platform::binding {

namespace {

template <typename Source>
QMetaObject::Connection bindTo(Source *source, const QString &name, QObject *context,
                               std::function<void(const QVariant &)> fn)
{
    if (!source || !context || !fn)
        return {};
    // This first call comes before the connection exists, so a change that fn itself makes here
    // does not call it again.
    fn(source->propertyValue(name));
    return QObject::connect(source, &Source::propertyChange, context,
                            [name, fn = std::move(fn)](const PropertyChangeEvent &event) {
                                // The signal carries changes of every property of the source,
                                // hence the filter by name.
                                if (event.property == name)
                                    fn(event.newValue);
                            });
}

} // namespace

QMetaObject::Connection bind(ObservableObject *source, const QString &name, QObject *context,
                             std::function<void(const QVariant &)> fn)
{
    return bindTo(source, name, context, std::move(fn));
}

QMetaObject::Connection bind(ObservableObject *source, const QString &name, QObject *context,
                             std::function<void()> fn)
{
    // Must be tested before wrapping: the lambda below makes a non-empty function even around an
    // empty fn.
    if (!fn)
        return {};
    return bindTo(source, name, context, [fn = std::move(fn)](const QVariant &) { fn(); });
}

QMetaObject::Connection bind(StaticPropertyDispatcher &source, const QString &name, QObject *context,
                             std::function<void(const QVariant &)> fn)
{
    return bindTo(&source, name, context, std::move(fn));
}

} // namespace platform::binding
