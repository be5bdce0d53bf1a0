#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

// Conversions of a style value as the skins read it. A number (or a numeric string) converts to
// an integer by truncation toward zero, wrapped to 32 bits; an unset style, NaN and anything
// that is not a number give 0.
class StyleValue
{
public:
    // True when `value` is a number or numeric text; `out` then holds it.
    static bool toNumber(const QVariant &value, double &out);
    static std::int32_t toInt(const QVariant &value);
    static std::uint32_t toUint(const QVariant &value);
    static bool toBool(const QVariant &value);
    // Null text for an unset or null style.
    static QString toText(const QVariant &value);
    // A "given" number for the background skins: a real number, not text, other than 0 and NaN.
    static bool givenNumber(const QVariant &value, double &out);
    // A list of colours (a list value or comma-separated text); empty when it is not a list.
    static QList<std::uint32_t> toColourList(const QVariant &value);
    // A list of words (a list value or comma-separated text); empty when it is not a list.
    static QStringList toWordList(const QVariant &value);
};
