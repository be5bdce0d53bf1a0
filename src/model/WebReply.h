#pragma once

#include <QString>

#include <pugixml.hpp>

#include <memory>

// One XML reply of the web application: its `result` ("Success" when granted), its
// `resultInfo` and the document for further fields. A reply that is not XML is refused with
// empty texts.
class WebReply
{
public:
    explicit WebReply(const QString &text);

    bool isXml() const { return m_parsed; }
    bool succeeded() const { return m_result == QLatin1String("Success"); }
    const QString &result() const { return m_result; }
    const QString &resultInfo() const { return m_resultInfo; }
    // The first element of that name anywhere in the reply, or an empty node.
    pugi::xml_node element(const char *name) const;
    // The trimmed text of that element; empty without one.
    QString field(const char *name) const { return QString::fromUtf8(element(name).text().get()).trimmed(); }

private:
    std::shared_ptr<pugi::xml_document> m_document;
    bool m_parsed = false;
    QString m_result;
    QString m_resultInfo;
};
