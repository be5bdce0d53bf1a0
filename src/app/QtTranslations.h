#pragma once

#include <QLocale>
#include <QString>

#include <memory>

class QTranslator;

// Qt's own words (the file dialogs' buttons and labels, the standard buttons, the text fields'
// context menus) in the program's language, and Qt's default locale with them (the names of
// file types, sizes and dates in the program's file dialogs). Debian ships them apart from Qt
// (qt6-translations-l10n): where the package or a language's file is missing, Qt keeps its own
// English, which a user can still work with, so nothing is reported.
class QtTranslations
{
public:
    // Translations from `folder`; by default the one this Qt installation keeps them in.
    explicit QtTranslations(QString folder = defaultFolder());
    ~QtTranslations();
    QtTranslations(const QtTranslations &) = delete;
    QtTranslations &operator=(const QtTranslations &) = delete;

    static QString defaultFolder();

    // Makes Qt speak the language of `code` ("zh_CN", "en_US"; empty for Qt's own English) in
    // place of the one before, and makes it Qt's default locale (empty: the one Qt had before,
    // the machine's). Windows already open are told by Qt's LanguageChange and word themselves
    // again. The code already in use changes nothing.
    void use(const QString &code);
    // The code whose translations Qt uses now; empty while it speaks its own English.
    QString language() const { return m_language; }

private:
    QString m_folder;
    QLocale m_machineLocale;
    QString m_requested;
    QString m_language;
    std::unique_ptr<QTranslator> m_translator;
};
