#pragma once

#include "platform/binding/ObservableObject.h"
#include "platform/binding/StaticPropertyDispatcher.h"

#include <QMetaObject>
#include <QObject>
#include <QVariant>

#include <functional>

namespace platform::binding {

// One-way bindings. `fn` runs once at once with the property's current value, then again after
// every change of that property, until `context` (or the source) dies. The returned connection
// can end it earlier.
QMetaObject::Connection bind(ObservableObject *source, const QString &name, QObject *context,
                             std::function<void(const QVariant &)> fn);
QMetaObject::Connection bind(ObservableObject *source, const QString &name, QObject *context,
                             std::function<void()> fn);

// The same for a class-level property, through the class's dispatcher.
QMetaObject::Connection bind(StaticPropertyDispatcher &source, const QString &name, QObject *context,
                             std::function<void(const QVariant &)> fn);

} // namespace platform::binding
