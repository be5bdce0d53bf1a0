#pragma once

#include "platform/binding/ObservableListBase.h"
#include "platform/binding/PropertyTraits.h"
#include "platform/binding/VariantValue.h"
#include "platform/binding/SortField.h"

#include <QList>

#include <algorithm>
#include <functional>
#include <memory>

namespace platform::binding {

// An ordered list that tells bound views about every change, with an optional sort by named
// fields and an optional filter.
//
// The list keeps all its items in the order they were given (sourceItems()); what it shows
// (size(), at(), items()) is that order filtered and, while a sort is set, sorted. Indexes of
// every operation are indexes of what it shows. While a sort is set, an added item goes to its
// sorted place, whatever index the caller asked for; items that compare equal keep their
// order in the source, so an appended item goes after its equals.
// Setting a sort or a filter takes effect at once; refresh() re-applies both after items
// changed in place.
template <typename T>
class ObservableList : public ObservableListBase
{
public:
    using Filter = std::function<bool(const T &)>;
    using Sort = QList<SortField<T>>;

    explicit ObservableList(QObject *parent = nullptr) : ObservableListBase(parent) {}
    explicit ObservableList(QList<T> items, QObject *parent = nullptr) : ObservableListBase(parent)
    {
        m_items = std::move(items);
        rebuildView();
    }

    int size() const override { return int(m_view.size()); }
    bool isEmpty() const { return m_view.isEmpty(); }
    const T &at(int index) const { return m_items[m_view[index]]; }
    T value(int index, const T &fallback = T()) const { return inRange(index) ? at(index) : fallback; }
    QVariant itemVariant(int index) const override
    {
        return inRange(index) ? PropertyTraits<T>::toVariant(at(index)) : QVariant();
    }

    QList<T> items() const
    {
        QList<T> out;
        out.reserve(m_view.size());
        for (qsizetype i : m_view)
            out.append(m_items[i]);
        return out;
    }
    const QList<T> &sourceItems() const { return m_items; }

    int indexWhere(const std::function<bool(const T &)> &predicate) const
    {
        for (int i = 0; i < size(); ++i)
            if (predicate(at(i)))
                return i;
        return -1;
    }
    int indexOf(const T &item) const
        requires requires(const T &a) { a == a; }
    {
        return indexWhere([&item](const T &x) { return x == item; });
    }

    void append(const T &item) { addToSource(m_items.size(), item); }

    // Inserts at a shown index; without sort and filter that is also its place in the source.
    void insert(int index, const T &item)
    {
        index = std::clamp(index, 0, size());
        qsizetype sourceIndex = m_items.size();
        if (m_sort.isEmpty() && index < size())
            sourceIndex = m_view[index];
        addToSource(sourceIndex, item);
    }

    // Removes the shown item at `index`; returns it (a default T when out of range).
    T removeAt(int index)
    {
        if (!inRange(index))
            return T();
        const qsizetype sourceIndex = m_view[index];
        T removed = m_items.takeAt(sourceIndex);
        m_view.removeAt(index);
        for (qsizetype &i : m_view)
            if (i > sourceIndex)
                --i;
        emit itemsRemoved(index, 1);
        return removed;
    }

    // Replaces the shown item at `index`, moving it to its sorted place if a sort is set.
    void replace(int index, const T &item)
    {
        if (!inRange(index))
            return;
        m_items[m_view[index]] = item;
        reposition(index);
    }

    // Re-places the shown item at `index` after the caller changed it in place.
    void itemUpdated(int index)
    {
        if (inRange(index))
            reposition(index);
    }

    void clear()
    {
        m_items.clear();
        m_view.clear();
        emit reset();
    }

    void setItems(QList<T> items)
    {
        m_items = std::move(items);
        rebuildView();
        emit reset();
    }

    const Sort &sort() const { return m_sort; }
    void setSort(Sort sort)
    {
        m_sort = std::move(sort);
        refresh();
    }
    void clearSort() { setSort({}); }

    bool hasFilter() const { return bool(m_filter); }
    void setFilter(Filter filter)
    {
        m_filter = std::move(filter);
        refresh();
    }
    void clearFilter() { setFilter({}); }

    void refresh()
    {
        rebuildView();
        emit reset();
    }

private:
    bool inRange(int index) const { return index >= 0 && index < size(); }
    bool accepts(const T &item) const { return !m_filter || m_filter(item); }

    // <0 when a sorts before b under the current sort (0 when no sort or all keys tie).
    int compare(const T &a, const T &b) const
    {
        for (const SortField<T> &field : m_sort)
            if (const int r = field.compare(a, b))
                return r;
        return 0;
    }

    // Shown order under a sort: by the sort fields, ties by place in the source.
    bool showsBefore(qsizetype a, qsizetype b) const
    {
        const int r = compare(m_items[a], m_items[b]);
        return r != 0 ? r < 0 : a < b;
    }

    // Where the source item `sourceIndex` belongs among the shown items, so that what is
    // shown is always exactly what refresh() would build.
    int viewPosition(qsizetype sourceIndex) const
    {
        auto it = m_sort.isEmpty()
                      ? std::lower_bound(m_view.begin(), m_view.end(), sourceIndex)
                      : std::lower_bound(m_view.begin(), m_view.end(), sourceIndex,
                                         [this](qsizetype shown, qsizetype added) { return showsBefore(shown, added); });
        return int(it - m_view.begin());
    }

    void addToSource(qsizetype sourceIndex, const T &item)
    {
        m_items.insert(sourceIndex, item);
        for (qsizetype &i : m_view)
            if (i >= sourceIndex)
                ++i;
        if (!accepts(item))
            return;
        const int pos = viewPosition(sourceIndex);
        m_view.insert(pos, sourceIndex);
        emit itemsAdded(pos, 1);
    }

    void reposition(int index)
    {
        const qsizetype sourceIndex = m_view[index];
        if (!accepts(m_items[sourceIndex])) {
            m_view.removeAt(index);
            emit itemsRemoved(index, 1);
            return;
        }
        m_view.removeAt(index);
        const int pos = viewPosition(sourceIndex);
        m_view.insert(pos, sourceIndex);
        if (pos != index)
            emit itemMoved(index, pos);
        emit itemReplaced(pos);
    }

    void rebuildView()
    {
        m_view.clear();
        for (qsizetype i = 0; i < m_items.size(); ++i)
            if (accepts(m_items[i]))
                m_view.append(i);
        if (!m_sort.isEmpty())
            std::sort(m_view.begin(), m_view.end(), [this](qsizetype a, qsizetype b) { return showsBefore(a, b); });
    }

    QList<T> m_items;
    QList<qsizetype> m_view;   // source indexes of the shown items, in shown order
    Sort m_sort;
    Filter m_filter;
};

template <typename T>
using ObservableListPtr = std::shared_ptr<ObservableList<T>>;

template <typename T>
ObservableListPtr<T> makeObservableList(QList<T> items = {})
{
    return std::make_shared<ObservableList<T>>(std::move(items));
}

} // namespace platform::binding
