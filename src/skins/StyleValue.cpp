/*
 * Reads loosely typed style values as numbers, flags, text and lists. The integer conversions go
 * through toNumber and then wrap32, and the colour list applies toUint to each element, so a
 * malformed entry becomes 0 instead of being dropped.
 */
#include "skins/StyleValue.h"

#include <QStringList>

#include <cmath>

namespace {

bool isNumberType(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Text written the way the style sheet writes colours: "0xRRGGBB".
bool parseNumberText(const QString &text, double &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        out = double(t.mid(2).toULongLong(&ok, 16));
        return ok;
    }
    out = t.toDouble(&ok);
    return ok;
}

std::uint32_t wrap32(double number)
{
    if (!std::isfinite(number))
        return 0;
    // Reducing before the cast keeps the value in range, since converting an out-of-range double
    // is undefined. -1.5 truncates to -1 and wraps to 4294967295, which toInt turns back into -1;
    // 4294967301 wraps to 5.
    double t = std::fmod(std::trunc(number), 4294967296.0);
    if (t < 0)
        t += 4294967296.0;
    return std::uint32_t(t);
}

} // namespace

bool StyleValue::toNumber(const QVariant &value, double &out)
{
    if (isNumberType(value)) {
        out = value.toDouble();
        return true;
    }
    if (value.metaType().id() == QMetaType::QString)
        return parseNumberText(value.toString(), out);
    return false;
}

std::int32_t StyleValue::toInt(const QVariant &value)
{
    double n = 0;
    return toNumber(value, n) ? std::int32_t(wrap32(n)) : 0;
}

std::uint32_t StyleValue::toUint(const QVariant &value)
{
    double n = 0;
    return toNumber(value, n) ? wrap32(n) : 0;
}

bool StyleValue::toBool(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    double n = 0;
    if (isNumberType(value) && toNumber(value, n))
        return n != 0 && !std::isnan(n);
    // Only the exact text "true" counts, so "1" and "TRUE" are false although toNumber would
    // accept the first.
    if (value.metaType().id() == QMetaType::QString)
        return value.toString() == QLatin1String("true");
    return value.toBool();
}

QString StyleValue::toText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    return value.toString();
}

bool StyleValue::givenNumber(const QVariant &value, double &out)
{
    if (!isNumberType(value))
        return false;
    const double n = value.toDouble();
    // On refusal `out` is left untouched, so a caller's default survives.
    if (std::isnan(n) || n == 0)
        return false;
    out = n;
    return true;
}

QStringList StyleValue::toWordList(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList();
    if (value.metaType().id() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant &v : value.toList())
            out << v.toString();
        return out;
    }
    // Text without a comma is a single value, not a list, and gives an empty result. Words are not
    // trimmed, and empty ones between commas are kept.
    if (value.metaType().id() == QMetaType::QString && value.toString().contains(QLatin1Char(',')))
        return value.toString().split(QLatin1Char(','));
    return {};
}

QList<std::uint32_t> StyleValue::toColourList(const QVariant &value)
{
    QList<std::uint32_t> out;
    // List elements are converted directly, without the detour through text that toWordList would
    // take.
    if (value.metaType().id() == QMetaType::QVariantList) {
        for (const QVariant &v : value.toList())
            out << toUint(v);
        return out;
    }
    for (const QString &word : toWordList(value))
        out << toUint(QVariant(word));
    return out;
}
