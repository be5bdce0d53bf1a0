#pragma once

#include <QString>
#include <QStringList>

// English texts built into the program for what the start-up road and the message box must be
// able to say before, or without, any language file: a missing, unreachable or broken language
// file, an unknown language code or a configuration that did not load still ends in a message
// the user can read. They stand in only where the language tables have no text.
class BuiltInTexts
{
public:
    BuiltInTexts() = delete;

    // The built-in text of `key` with "{0}", "{1}", ... replaced by `args`; empty for a key
    // that has none.
    static QString text(const QString &key, const QStringList &args = {});
    // Every key with a built-in text.
    static QStringList keys();
};
