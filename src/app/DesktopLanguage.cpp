/*
 * Reads the user's locale from the environment and matches it against the offered language codes,
 * in two stateless steps that a caller chains.
 */
#include "app/DesktopLanguage.h"

#include <QRegularExpression>

namespace {

QString languageOfLocale(const QString &code)
{
    // Cuts at either separator, so "zh_CN" and "zh-TW" both give "zh".
    return code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
}

} // namespace

QString DesktopLanguage::requested(const Environment &environment)
{
    // Calling an empty std::function would throw.
    if (!environment)
        return {};
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = environment(name);
        if (value.isEmpty())
            continue;
        // "language_TERRITORY.encoding@modifier": the encoding and the modifier say nothing of
        // the language.
        const qsizetype end = value.indexOf(QRegularExpression(QStringLiteral("[.@]")));
        return end < 0 ? value : value.left(end);
    }
    return {};
}

QString DesktopLanguage::choose(const QString &locale, const QStringList &offered)
{
    if (locale.isEmpty())
        return {};
    // The exact pass runs over the whole list first; otherwise "en_GB" would settle for an "en_US"
    // offered before it.
    for (const QString &code : offered)
        if (code.compare(locale, Qt::CaseInsensitive) == 0)
            return code;
    const QString language = languageOfLocale(locale);
    for (const QString &code : offered)
        if (languageOfLocale(code) == language)
            return code;
    return {};
}
