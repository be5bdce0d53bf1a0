#pragma once

#include <QtGlobal>

#include <algorithm>

namespace platform::amf {

// How far one message's values may expand. References let a few bytes name a large value many
// times over; Value shares the bodies, so reading costs nothing, but whoever walks or re-encodes
// the result pays for every copy. A reader charges each value it produces (one unit per value,
// one per character or byte of its text) and a reference the full size of what it names, and
// stops when the budget is spent.
class ExpansionBudget
{
public:
    // At least 16 Mi units, and 64 per input byte beyond that.
    static quint64 defaultLimit(qsizetype inputSize)
    {
        return std::max<quint64>(quint64(16) << 20, quint64(64) * quint64(std::max<qsizetype>(inputSize, 0)));
    }

    explicit ExpansionBudget(quint64 limit = 0) : m_limit(limit) {}

    bool spend(quint64 units)
    {
        m_used += units;
        return m_used <= m_limit;
    }
    quint64 used() const { return m_used; }
    quint64 limit() const { return m_limit; }
    void setLimit(quint64 limit) { m_limit = limit; }

private:
    quint64 m_used = 0;
    quint64 m_limit;
};

} // namespace platform::amf
