#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include <pugixml.hpp>

namespace platform::http {
struct HttpFault;
struct HttpResult;
}

// The one holder of the web configuration document ("webConfig.xml"): one child element of the
// root per key, read by name. Start-up creates the holder with the real address and its
// callbacks before anything else asks; every later getInstance returns the same holder and
// ignores its arguments. There is no reload: a failed load leaves the document absent for good.
class WebConfig : public QObject
{
    Q_OBJECT
public:
    using ResultCallback = std::function<void()>;
    using FaultCallback = std::function<void(const QString &reason)>;

    // The first call creates the holder and starts loading `url` (relative to the program's
    // location). When the load completes and the reply parses, the document is set and then
    // `onResult` runs; when it fails, or the reply is no well-formed XML, `onFault` runs (the
    // holder's own error line when none is given). Exactly one of the two runs.
    static WebConfig *getInstance(ResultCallback onResult = {}, const QString &url = QStringLiteral("/webConfig.xml"),
                                  FaultCallback onFault = {});
    // Whether the holder exists yet.
    static bool exists();
    // Starts the load again after a failed one (the user asked to retry); exactly one of the
    // callbacks runs, as for the first load. Does nothing while a document is set.
    void reload(ResultCallback onResult, const QString &url, FaultCallback onFault = {});

    // The address of the configuration file: prefix, "webConfig.xml?rnd=" and a random number.
    static QString configAddress(const QString &prefix = QString());

    // The document; null until a load has completed, and for good after a failed one.
    const pugi::xml_document *xml() const { return m_xml.get(); }
    // The root element; an empty node without a document.
    pugi::xml_node root() const;
    // The text of the root's child `name`, trimmed; empty text when it or the document is absent.
    QString key(const QString &name) const;
    // The document as text for the console, with the developer identifier and every value whose
    // key looks like a secret (password, key, token, ...) replaced by "***"; empty without one.
    QString redactedText() const;
    // Whether a configuration key names a secret that is never printed.
    static bool isSecretKey(const QString &name);

    // Path-style query over the document (XPath); empty without a document or for a bad query.
    pugi::xpath_node_set select(const QString &xpath) const;

    // Drops the holder so that a test starts afresh; never called by the application.
    static void destroyInstanceForTesting();

Q_SIGNALS:
    // The "xml" property changed: the document has arrived.
    void xmlChanged();

private:
    struct SingletonEnforcer {};
    explicit WebConfig(SingletonEnforcer);

    void onloadConfig(ResultCallback onResult, const QString &url, FaultCallback onFault);
    bool onResult(const platform::http::HttpResult &result, QString *reason);
    void progressing(qint64 loaded, qint64 total);
    static void defaultIOErrorHandler(const QString &reason);

    std::unique_ptr<pugi::xml_document> m_xml;
};
