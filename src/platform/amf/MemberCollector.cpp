/*
 * Collects an object's members into a field list in which each name stands once. MemberCollector
 * scans short lists directly and moves to a MemberIndex, an open-addressing hash table of list
 * positions, once the list outgrows the linear limit. The index stores no names, so it reads them
 * back from the field list it was reset to.
 */
#include "platform/amf/MemberCollector.h"

#include <QHash>

#include <algorithm>

namespace platform::amf {

void MemberIndex::reset(const QList<platform::value::Field> *fields)
{
    m_fields = fields;
    m_count = 0;
    // Raising the generation makes the old slots count as free. When the counter wraps to 0, old
    // stamps could match again, so the slots are wiped.
    if (++m_generation == 0) {
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
        m_generation = 1;
    }
}

qsizetype MemberIndex::find(const QString &name, size_t hash) const
{
    if (m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    // The probe ends at the first slot not of this generation; add() keeps at least half the slots
    // free, so there is one.
    for (size_t i = hash & mask; m_slots[i].generation == m_generation; i = (i + 1) & mask) {
        const qint32 field = m_slots[i].field;
        if (m_fields->at(field).first == name)
            return field;
    }
    return -1;
}

void MemberIndex::insert(size_t hash, qsizetype position)
{
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i].generation == m_generation)
        i = (i + 1) & mask;
    m_slots[i] = Slot{m_generation, qint32(position)};
    ++m_count;
}

// Keeps the table at most half full; the fields indexed so far are the list's first m_count.
void MemberIndex::grow()
{
    const qsizetype indexed = m_count;
    m_slots.assign(std::max<size_t>(64, m_slots.size() * 2), Slot{});
    m_generation = 1;
    m_count = 0;
    for (qsizetype i = 0; i < indexed; ++i)
        insert(qHash(m_fields->at(i).first), i);
}

void MemberIndex::add(size_t hash, qsizetype position)
{
    // With 64 slots, the 33rd entry gives 66 > 64 and doubles the table first.
    if (size_t(m_count + 1) * 2 > m_slots.size())
        grow();
    insert(hash, position);
}

MemberIndex &MemberIndexPool::at(int depth)
{
    // A deque keeps references to existing levels valid when it grows at the end.
    while (qsizetype(m_levels.size()) <= depth)
        m_levels.emplace_back();
    return m_levels[size_t(depth)];
}

void MemberCollector::put(const QString &name, platform::Value value)
{
    if (m_indexed) {
        const size_t hash = qHash(name);
        if (const qsizetype at = m_index.find(name, hash); at >= 0) {
            m_fields[at].second = std::move(value);
            return;
        }
        m_fields.append({name, std::move(value)});
        m_index.add(hash, m_fields.size() - 1);
        return;
    }
    for (auto &field : m_fields) {
        if (field.first == name) {
            field.second = std::move(value);
            return;
        }
    }
    m_fields.append({name, std::move(value)});
    // The 13th distinct name triggers the switch, and the fields gathered so far are indexed once.
    if (m_fields.size() > kLinearLimit) {
        m_index.reset(&m_fields);
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            m_index.add(qHash(m_fields.at(i).first), i);
        m_indexed = true;
    }
}

} // namespace platform::amf
