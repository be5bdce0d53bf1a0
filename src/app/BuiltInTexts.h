#pragma once

#include <QString>
#include <QStringList>

// Texts built into the program, in English and in Chinese, for the keys that a deployment's own
// language files cannot be expected to hold: the keys this program added to the shipped files,
// and what the start-up road and the message box must say before, or without, any language
// file. The language tables fall back on them wherever the loaded table lacks the key (or no
// table is loaded), so such a text never shows as an empty line or an empty box.
class BuiltInTexts
{
public:
    BuiltInTexts() = delete;

    // The built-in text of `key` in the language `code`: the Chinese text for "zh_CN", the
    // English one for every other code. A null QString for a key that has none.
    static QString text(const QString &key, const QString &code);
    // Every key with a built-in text.
    static QStringList keys();
};
