/*
 * Keeps the texts of each language and answers lookups from the current one. Loading a file fills
 * a table and makes its code current, so after several files the last one added decides until init
 * or changeLan sets the code. A lookup goes from the current table to the built-in texts and then
 * to empty text, while a null result is kept for an entry that has no value.
 */
#include "app/Lang.h"

#include "app/BuiltInTexts.h"

#include "common/StringUtil.h"
#include "framework/BaseModelLocator.h"

namespace {

QString attribute(const pugi::xml_node &node, const char *name)
{
    const pugi::xml_attribute a = node.attribute(name);
    return a ? QString::fromUtf8(a.value()) : QString();
}

} // namespace

Lang *Lang::getInstance()
{
    static Lang *instance = new Lang();
    return instance;
}

void Lang::addLang(const pugi::xml_node &root)
{
    m_currentLang = attribute(root, "value");
    if (m_currentLang.isNull())
        m_currentLang = QLatin1String("");
    Table table;
    for (const pugi::xml_node &node : root.children("node")) {
        LangFile entry{attribute(node, "key"), attribute(node, "value")};
        if (entry.key.isNull())
            entry.key = QLatin1String("");
        // A repeated key keeps the index of its first occurrence.
        if (!table.firstIndex.contains(entry.key))
            table.firstIndex.insert(entry.key, table.entries.size());
        // Repeats stay in the list: keys a, b, a give three entries, with a indexed at 0 and b at
        // 1.
        table.entries.append(entry);
    }
    m_allLangRes.insert(m_currentLang, table);
}

bool Lang::addLang(const QByteArray &fileBytes, QString *error)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(fileBytes.constData(), size_t(fileBytes.size()), pugi::parse_default, pugi::encoding_auto);
    if (!parsed || !document.document_element()) {
        if (error)
            *error = parsed ? QStringLiteral("no root element") : QString::fromUtf8(parsed.description());
        return false;
    }
    // Reached only after a successful parse, so a broken file changes neither tables nor current
    // language. The texts are copied into QStrings, so the document may end with this call.
    addLang(document.document_element());
    return true;
}

QString Lang::getString(const QString &key) const
{
    const auto table = m_allLangRes.constFind(m_currentLang);
    if (table != m_allLangRes.cend()) {
        // A key found here ends the search even when its value is null; the built-in text is not
        // consulted then.
        const auto index = table->firstIndex.constFind(key);
        if (index != table->firstIndex.cend())
            return table->entries.at(*index).value;
    }
    // A deployment's own language files know only the keys it was given: a key this program
    // added still has words.
    const QString builtIn = BuiltInTexts::text(key, m_currentLang);
    return builtIn.isNull() ? QString(QLatin1String("")) : builtIn;
}

QString Lang::getStrings(const QString &key, const QList<platform::Value> &args) const
{
    const QString text = getString(key);
    // A key without a value stays without one rather than turning into empty text.
    if (text.isNull())
        return text;
    return StringUtil::substitute(text, args);
}

void Lang::init(const QString &code)
{
    m_currentLang = code;
    m_qtTranslations.use(code);
}

void Lang::changeLan(const QString &code)
{
    m_currentLang = code;
    m_qtTranslations.use(code);
    BaseModelLocator::getInstance()->setCurrentLang(code);
    // Announced last, so that a view reading its texts in response already gets the new language.
    Q_EMIT langChange();
}

void Lang::clearForTesting()
{
    m_allLangRes.clear();
    m_currentLang.clear();
    m_qtTranslations.use(QString());
}
