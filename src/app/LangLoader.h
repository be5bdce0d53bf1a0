#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <pugixml.hpp>

class Lang;

// Fetches the language files at start-up and adds each to the language tables. All fetches run
// side by side; `finished` comes once every one of them has ended, whether its file arrived,
// failed to load or failed to parse, so a missing or broken file never holds start-up up: it is
// reported (`fileFailed` and the console) and start-up goes on with the tables it has.
class LangLoader : public QObject
{
    Q_OBJECT
public:
    // One offered language: the name shown and the code.
    struct Item {
        QString label;
        QString data;
        bool operator==(const Item &) const = default;
    };

    explicit LangLoader(Lang *lang, QObject *parent = nullptr);

    // The configuration's `lang` list, in document order: `label` from each node's `value`,
    // `data` from its `key`. Empty when the configuration has none, or a list without entries;
    // both mean single-language mode.
    static QList<Item> languageList(const pugi::xml_node &configRoot);
    // langDir + code + "/" + code + ".xml?rnd=" + a fresh random number.
    static QString fileAddress(const QString &langDir, const QString &code);
    // A code that may name a language folder: letters, digits, '_' and '-' only.
    static bool isLanguageCode(const QString &code);

    // Starts one fetch per code, relative to the program's location. With no codes at all,
    // `finished` still comes (from the event loop).
    void start(const QStringList &codes, const QString &langDir);

    int arrivedCount() const { return m_arrived; }
    int failedCount() const { return m_failed; }

Q_SIGNALS:
    void fileFailed(const QString &code, const QString &reason);
    void finished();

private:
    void settle();

    Lang *m_lang;
    int m_expected = 0;
    int m_arrived = 0;
    int m_failed = 0;
};
