#pragma once

#include <QString>

// One entry of a language file: the `key` and `value` attributes of a `node` element.
struct LangFile
{
    QString key;
    QString value;
};
