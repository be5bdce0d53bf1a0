#include "vo/FieldSource.h"

#include "platform/binding/VariantValue.h"

using platform::Value;

FieldSource::FieldSource(const Value &object) : m_object(object) {}

FieldSource::FieldSource(pugi::xml_node element) : m_element(element), m_isXml(true) {}

bool FieldSource::isMissing() const
{
    return m_isXml ? !m_element : m_object.isNullish();
}

namespace {

// The text of an element: its text and CDATA children joined, each without the white space
// around it (the way the web application's replies are meant to be read).
QString elementText(pugi::xml_node element)
{
    QString text = QStringLiteral("");   // empty, never null: a missing child reads as ""
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += QString::fromUtf8(child.value()).trimmed();
    }
    return text;
}

} // namespace

// An XML child reads as its text, a missing one as empty text; an object field as it is.
Value FieldSource::field(const QString &name) const
{
    if (!m_isXml)
        return m_object.get(name);
    const QByteArray key = name.toUtf8();
    return Value(elementText(m_element.child(key.constData())));
}

bool FieldSource::isNull(const QString &name) const
{
    if (m_isXml)
        return !m_element.child(name.toUtf8().constData());
    return m_object.get(name).isNullish();
}

QString FieldSource::toText(const Value &v)
{
    return v.isNullish() ? QString() : v.toString();
}

Value FieldSource::toDynamic(const Value &v)
{
    return v.isUndefined() ? Value::null() : v;
}

QString FieldSource::text(const QString &name) const
{
    return toText(field(name));
}

double FieldSource::number(const QString &name) const
{
    return toNumber(field(name));
}

int FieldSource::integer(const QString &name) const
{
    return toInteger(field(name));
}

bool FieldSource::boolean(const QString &name) const
{
    return toBoolean(field(name));
}

Value FieldSource::value(const QString &name) const
{
    return toDynamic(field(name));
}

QVariant FieldSource::read(const QString &name, QMetaType type) const
{
    switch (type.id()) {
    case QMetaType::QString:
        return text(name);
    case QMetaType::Double:
        return number(name);
    case QMetaType::Int:
        return integer(name);
    case QMetaType::Bool:
        return boolean(name);
    default:
        if (type == QMetaType::fromType<Value>())
            return QVariant::fromValue(value(name));
        return {};
    }
}
