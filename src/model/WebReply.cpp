/*
 * Parses a reply once, in the constructor, and answers later lookups with an XPath query on the
 * kept document.
 */
#include "model/WebReply.h"

#include "model/QvliveModelLocator.h"

WebReply::WebReply(const QString &text) : m_document(std::make_shared<pugi::xml_document>())
{
    const QByteArray bytes = text.toUtf8();
    m_parsed = bool(m_document->load_buffer(bytes.constData(), size_t(bytes.size())));
    if (!m_parsed)
        return;
    m_result = QString::fromUtf8(element("result").text().get()).trimmed();
    m_resultInfo = QvliveModelLocator::replaceNull(QString::fromUtf8(element("resultInfo").text().get()).trimmed());
}

pugi::xml_node WebReply::element(const char *name) const
{
    // A failed parse can leave a partial tree behind; this keeps lookups away from it.
    if (!m_parsed)
        return {};
    const std::string path = std::string("//") + name;
    return m_document->select_node(path.c_str()).node();
}
