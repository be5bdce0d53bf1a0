/*
 * Turns a list of language codes into file fetches and counts how they end. Each code finishes in
 * one of two ways, added to the tables or failed, and both paths go through settle, which emits
 * finished when the two counts add up to the number of codes. Files are added in the order they
 * arrive, not the order of the codes.
 */
#include "app/LangLoader.h"
#include "platform/http/HttpRequest.h"

#include <QRegularExpression>

#include "app/Lang.h"
#include "app/ProgramLocation.h"
#include "platform/http/HttpClient.h"

#include <QDebug>
#include <QTimer>

LangLoader::LangLoader(Lang *lang, QObject *parent) : QObject(parent), m_lang(lang) {}

QList<LangLoader::Item> LangLoader::languageList(const pugi::xml_node &configRoot)
{
    QList<Item> items;
    // pugixml gives an empty node for a missing lang element, and its children are an empty range,
    // so no check is needed.
    for (const pugi::xml_node &node : configRoot.child("lang").children("node"))
        items.append({QString::fromUtf8(node.attribute("value").value()), QString::fromUtf8(node.attribute("key").value())});
    return items;
}

QString LangLoader::fileAddress(const QString &langDir, const QString &code)
{
    // No separator is added after langDir, so it must bring its own: "lang/" and "en_US" give
    // "lang/en_US/en_US.xml?rnd=...".
    return langDir + code + QLatin1Char('/') + code + QStringLiteral(".xml?rnd=") + platform::http::HttpRequest::randomValue();
}

bool LangLoader::isLanguageCode(const QString &code)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    return plain.match(code).hasMatch();
}

void LangLoader::start(const QStringList &codes, const QString &langDir)
{
    // Set before the first request, so an early answer cannot make the counts match too soon.
    m_expected = int(codes.size());
    m_arrived = 0;
    m_failed = 0;
    if (codes.isEmpty()) {
        QTimer::singleShot(0, this, &LangLoader::finished);
        return;
    }
    for (const QString &code : codes) {
        auto fail = [this, code](const QString &reason) {
            qWarning().noquote() << "language file" << code << "not added:" << reason;
            ++m_failed;
            Q_EMIT fileFailed(code, reason);
            settle();
        };
        // Codes arrive from launch parameters and links: only a plain code may become part of
        // a file address, so "../" cannot lead the loader to another file on this machine.
        if (!isLanguageCode(code)) {
            // Queued, so that the failure is reported after start has returned, as with an empty
            // list.
            QMetaObject::invokeMethod(this, [fail] { fail(QStringLiteral("not a language code")); }, Qt::QueuedConnection);
            continue;
        }
        platform::http::HttpRequest request =
            platform::http::HttpRequest::get(ProgramLocation::resolve(fileAddress(langDir, code)));
        // The language folder is configured next to the program, which may be on this machine.
        request.allowLocalFiles = true;
        platform::http::HttpClient::instance().send(
            request, this,
            [this, fail](const platform::http::HttpResult &result) {
                QString error;
                if (!m_lang->addLang(result.body, &error)) {
                    fail(error);
                    return;
                }
                ++m_arrived;
                settle();
            },
            [fail](const platform::http::HttpFault &fault) { fail(fault.message); });
    }
}

void LangLoader::settle()
{
    // With three codes, two arrived and one failed give 2 + 1 = 3, and finished is emitted.
    if (m_arrived + m_failed == m_expected)
        Q_EMIT finished();
}
