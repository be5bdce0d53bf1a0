/*
 * Looks values up by linear search; the first match wins, and has() tells an empty value from a
 * missing one.
 */
#include "skins/StyleRule.h"

QString StyleRule::value(const QString &property) const
{
    for (const auto &entry : values)
        if (entry.first == property)
            return entry.second;
    return {};
}

bool StyleRule::has(const QString &property) const
{
    for (const auto &entry : values)
        if (entry.first == property)
            return true;
    return false;
}
