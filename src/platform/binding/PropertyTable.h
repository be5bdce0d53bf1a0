#pragma once

#include <QString>
#include <QHash>
#include <QMetaType>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace platform::binding {

class ObservableObject;

// The public name of a generated property: the C++ name, less one trailing underscore, which
// lets a property be called like a C++ keyword (`virtual_` is the property "virtual").
inline QString propertyPublicName(const char *cppName)
{
    QString name = QString::fromLatin1(cppName);
    if (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    return name;
}

// The by-name view of one class's observable properties, generated from its property table.
// Tables of a class hierarchy are chained: a derived class's table points at its base's table.
struct PropertyTable
{
    struct Entry {
        QString name;
        QVariant (*get)(const ObservableObject &object);
        bool (*set)(ObservableObject &object, const QVariant &value);
        QMetaType type;   // the property's declared type
    };

    explicit PropertyTable(std::vector<Entry> list) : entries(std::move(list)) {}

    std::vector<Entry> entries;
    // Set when the first object of the class is constructed (the base part is built first, so
    // its table is known by then); the same for every object of the class.
    const PropertyTable *parent = nullptr;
    bool linked = false;
    mutable QHash<QString, const Entry *> index;

    // The entry of `name` in this table or its bases'. The room model has hundreds of
    // properties, so each table indexes its own entries on first use.
    const Entry *find(QStringView name) const
    {
        for (const PropertyTable *t = this; t; t = t->parent) {
            if (t->index.isEmpty()) {
                for (const Entry &e : t->entries)
                    t->index.insert(e.name, &e);
            }
            if (const Entry *e = t->index.value(name.toString()))
                return e;
        }
        return nullptr;
    }

    // Base class properties first, each class's in declaration order.
    QStringList names() const
    {
        QStringList out = parent ? parent->names() : QStringList();
        for (const Entry &e : entries)
            out.append(e.name);
        return out;
    }
};

} // namespace platform::binding
