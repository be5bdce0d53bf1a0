#include "app/WebConfig.h"
#include "platform/http/HttpRequest.h"

#include "app/ProgramLocation.h"
#include "platform/http/HttpClient.h"

#include <QDebug>
#include <QRegularExpression>

#include <functional>
#include <sstream>

namespace {

WebConfig *s_instance = nullptr;

QString utf8(const char *text) { return QString::fromUtf8(text); }

} // namespace

WebConfig::WebConfig(SingletonEnforcer) {}

WebConfig *WebConfig::getInstance(ResultCallback onResult, const QString &url, FaultCallback onFault)
{
    if (!s_instance) {
        s_instance = new WebConfig(SingletonEnforcer{});
        s_instance->onloadConfig(std::move(onResult), url, std::move(onFault));
    }
    return s_instance;
}

bool WebConfig::exists() { return s_instance != nullptr; }

void WebConfig::reload(ResultCallback onResult, const QString &url, FaultCallback onFault)
{
    if (!m_xml)
        onloadConfig(std::move(onResult), url, std::move(onFault));
}

bool WebConfig::isSecretKey(const QString &name)
{
    static const QRegularExpression secret(QStringLiteral("developid|pass|pwd|secret|token|.key$|credential"),
                                           QRegularExpression::CaseInsensitiveOption);
    return secret.match(name).hasMatch();
}

QString WebConfig::redactedText() const
{
    if (!m_xml)
        return QString();
    pugi::xml_document copy;
    copy.reset(*m_xml);
    const std::function<void(pugi::xml_node)> redact = [&redact](pugi::xml_node node) {
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            for (pugi::xml_attribute attribute : child.attributes())
                if (isSecretKey(QString::fromUtf8(attribute.name())))
                    attribute.set_value("***");
            if (isSecretKey(QString::fromUtf8(child.name()))) {
                while (child.first_child())
                    child.remove_child(child.first_child());
                child.text().set("***");
                continue;
            }
            redact(child);
        }
    };
    redact(copy);
    std::ostringstream out;
    copy.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    return QString::fromStdString(out.str());
}

void WebConfig::destroyInstanceForTesting()
{
    delete s_instance;
    s_instance = nullptr;
}

QString WebConfig::configAddress(const QString &prefix)
{
    return prefix + QStringLiteral("webConfig.xml?rnd=") + platform::http::HttpRequest::randomValue();
}

void WebConfig::onloadConfig(ResultCallback onResult, const QString &url, FaultCallback onFault)
{
    platform::http::HttpRequest request = platform::http::HttpRequest::get(ProgramLocation::resolve(url));
    // The file lies next to the program, which may be a folder on this machine.
    request.allowLocalFiles = true;
    platform::http::HttpCall *call = platform::http::HttpClient::instance().send(request);
    connect(call, &platform::http::HttpCall::progress, this, &WebConfig::progressing);
    connect(call, &platform::http::HttpCall::succeeded, this,
            [this, onResult, onFault](const platform::http::HttpResult &result) {
                QString reason;
                if (!this->onResult(result, &reason)) {
                    // A reply that is no configuration document counts as a failed load, so
                    // nobody goes on to read keys of a missing document.
                    onFault ? onFault(reason) : defaultIOErrorHandler(reason);
                    return;
                }
                // After the holder's own handler: the caller finds the document set.
                if (onResult)
                    onResult();
            });
    connect(call, &platform::http::HttpCall::failed, this,
            [onFault](const platform::http::HttpFault &fault) {
                onFault ? onFault(fault.message) : defaultIOErrorHandler(fault.message);
            });
}

bool WebConfig::onResult(const platform::http::HttpResult &result, QString *reason)
{
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed = document->load_buffer(result.body.constData(), size_t(result.body.size()));
    if (!parsed || !document->document_element()) {
        *reason = QStringLiteral("the configuration is not a well-formed XML document: %1")
                      .arg(QString::fromUtf8(parsed ? "no root element" : parsed.description()));
        qWarning().noquote() << "ioErrorHandler:" << *reason;
        return false;
    }
    m_xml = std::move(document);
    Q_EMIT xmlChanged();
    // The document itself goes to the console only in debug mode, and redacted (the
    // application prints it once it knows the mode).
    qInfo().noquote() << utf8("配置文件加载完毕...");
    return true;
}

void WebConfig::progressing(qint64 loaded, qint64 total)
{
    // A total of 0 or less means the size is unknown.
    const QString percent = total > 0 ? QString::number(loaded * 100 / total) : QStringLiteral("?");
    qDebug().noquote() << QStringLiteral("%1 %loaded (%2 / %3)").arg(percent).arg(loaded).arg(total);
}

void WebConfig::defaultIOErrorHandler(const QString &reason)
{
    qWarning().noquote() << "ioErrorHandler:" << reason;
}

pugi::xml_node WebConfig::root() const { return m_xml ? m_xml->document_element() : pugi::xml_node(); }

QString WebConfig::key(const QString &name) const
{
    // All text and CDATA of the element, trimmed as the document's reader always did, so a
    // value written on a line of its own reads the same as one written inline.
    QByteArray text;
    for (const pugi::xml_node &child : root().child(name.toUtf8().constData()).children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
    return QString::fromUtf8(text).trimmed();
}

pugi::xpath_node_set WebConfig::select(const QString &xpath) const
{
    if (!m_xml)
        return {};
    try {
        return m_xml->select_nodes(xpath.toUtf8().constData());
    } catch (const pugi::xpath_exception &e) {
        qWarning().noquote() << "bad configuration query" << xpath << ":" << e.what();
        return {};
    }
}
