#pragma once

#include "app/QtTranslations.h"
#include "vo/LangFile.h"
#include "platform/value/Value.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <pugixml.hpp>

// The language tables: one table of keyed texts per language code, filled from the language
// files at start-up, and the current language whose table answers every lookup. Views bind
// their texts to getStrings and are told by `langChange` (the "VeroRurazi_LangChange"
// notification) to read them again when the language changes.
class Lang : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *LANG_CHANGE_EVENT = "VeroRurazi_LangChange";

    static Lang *getInstance();

    // Adds the table of one language file: the root's `value` attribute is its code, each
    // direct `node` child with `key` and `value` attributes one entry in document order. The
    // file's code becomes current (until init or changeLan), and an earlier table of the same
    // code is replaced.
    void addLang(const pugi::xml_node &root);
    // Parses a language file (UTF-8; a byte-order mark is honoured) and adds it. False, with the
    // reason, when it is not a well-formed XML document; the tables stay as they were then.
    bool addLang(const QByteArray &fileBytes, QString *error = nullptr);

    // The key's text in the current language (the first entry of the key when it occurs more
    // than once). Where the current language has no table or the table lacks the key: the
    // built-in text of the key (BuiltInTexts) when it has one, else empty text. A null QString
    // when the file gives the key no value attribute.
    QString getString(const QString &key) const;
    // getString with "{0}", "{1}", ... replaced by the arguments; a single argument that is an
    // array supplies its elements. Placeholders without an argument stay as written.
    QString getStrings(const QString &key, const QList<platform::Value> &args) const;
    template <typename... Args>
    QString getStrings(const QString &key, const Args &...args) const
    {
        return getStrings(key, QList<platform::Value>{platform::Value(args)...});
    }

    // Makes `code` current without announcing it (start-up, before any view exists). Qt's own
    // texts (file dialogs, standard buttons) follow the current language here and in changeLan.
    void init(const QString &code);
    // Makes `code` current, copies it into the base model's current language and announces it.
    void changeLan(const QString &code);

    QString currentLang() const { return m_currentLang; }
    bool hasLanguage(const QString &code) const { return m_allLangRes.contains(code); }
    // The entries of one language in file order; empty for an unknown code.
    QList<LangFile> entries(const QString &code) const { return m_allLangRes.value(code).entries; }

    // Empties the tables and gives Qt its own English back, so that a test starts afresh; never
    // called by the application.
    void clearForTesting();

Q_SIGNALS:
    // "VeroRurazi_LangChange": every bound text must be read again.
    void langChange();

private:
    struct Table {
        QList<LangFile> entries;
        QHash<QString, qsizetype> firstIndex;   // the first entry of each key
    };

    Lang() = default;

    QHash<QString, Table> m_allLangRes;
    QString m_currentLang;
    QtTranslations m_qtTranslations;
};
