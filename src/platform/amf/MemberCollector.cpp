#include "platform/amf/MemberCollector.h"

namespace platform::amf {

void MemberCollector::put(const QString &name, platform::Value value)
{
    if (m_fields.size() < kLinearLimit) {
        for (auto &field : m_fields) {
            if (field.first == name) {
                field.second = std::move(value);
                return;
            }
        }
        m_fields.append({name, std::move(value)});
        return;
    }
    if (m_index.isEmpty())
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            m_index.insert(m_fields.at(i).first, i);
    if (auto it = m_index.constFind(name); it != m_index.constEnd()) {
        m_fields[*it].second = std::move(value);
        return;
    }
    m_index.insert(name, m_fields.size());
    m_fields.append({name, std::move(value)});
}

} // namespace platform::amf
