#pragma once

#include "platform/value/Value.h"

#include <deque>
#include <vector>

namespace platform::amf {

// A reusable hash index over the names of one field list, so that a reader can tell a repeated
// member name in constant time without allocating per object. Forgetting the previous list costs
// nothing (a generation count marks the live slots).
class MemberIndex
{
public:
    void reset(const QList<platform::value::Field> *fields);
    // The position of the field with that name, or -1.
    qsizetype find(const QString &name, size_t hash) const;
    // Indexes the field at `position` (already in the list) under `hash`.
    void add(size_t hash, qsizetype position);

private:
    struct Slot
    {
        quint32 generation = 0;
        qint32 field = -1;
    };
    void insert(size_t hash, qsizetype position);
    void grow();

    std::vector<Slot> m_slots;
    quint32 m_generation = 1;
    qsizetype m_count = 0;
    const QList<platform::value::Field> *m_fields = nullptr;
};

// One MemberIndex per nesting depth, so that an object's members can be read while an outer
// object's index is still in use. References stay valid as deeper levels are added.
class MemberIndexPool
{
public:
    MemberIndex &at(int depth);

private:
    std::deque<MemberIndex> m_levels;
};

// Appends named members to a field list as a reader meets them; a name met again replaces the
// earlier value in its place. Linear in the number of members whatever the input: past a few
// members it looks names up in a MemberIndex, so that a hostile object with a huge number of
// members costs no quadratic time.
class MemberCollector
{
public:
    MemberCollector(QList<platform::value::Field> &fields, MemberIndex &index) : m_fields(fields), m_index(index) {}

    void put(const QString &name, platform::Value value);

private:
    static constexpr qsizetype kLinearLimit = 12;

    QList<platform::value::Field> &m_fields;
    MemberIndex &m_index;
    bool m_indexed = false;
};

} // namespace platform::amf
