#pragma once

#include <QString>

// One entry of a language table: a text key and its text. The text is a null QString when the
// language file gives the key no value attribute, so callers can tell that from an empty text.
struct LangEntry
{
    QString key;
    QString value;
};
