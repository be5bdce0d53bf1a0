#pragma once

#include <QObject>
#include <QVariant>

namespace platform::binding {

// The untyped face of an observable list: its change notices and item access as QVariant, so
// that views can follow any list. Indexes are those of the list's view (after filter and sort).
class ObservableListBase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int size() const = 0;
    virtual QVariant itemVariant(int index) const = 0;

signals:
    // `count` items now stand at `index`.
    void itemsAdded(int index, int count);
    // `count` items that stood at `index` were taken out.
    void itemsRemoved(int index, int count);
    // The item at `index` is a new one or was changed in place.
    void itemReplaced(int index);
    // The item at `from` now stands at `to` (indexes as after the move).
    void itemMoved(int from, int to);
    // Everything may have changed: items replaced as a whole, sort or filter changed, refresh.
    void reset();
};

} // namespace platform::binding
