/*
 * Sends form requests through the shared HttpClient and opens web addresses in a browser. The
 * request methods differ in what they make of the reply: text, a parsed XML document, or text with
 * failures only logged. Each passes its call to trackBusy, which counts it in g_busy until it
 * ends. That counter and the replaceable URL opener are the state shared by all callers; neither
 * is locked, and the cursor calls belong to the GUI thread.
 */
#include "common/RequestUtil.h"
#include "platform/http/WebUrl.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>

#include <pugixml.hpp>

using platform::http::HttpCall;
using platform::http::HttpClient;
using platform::http::HttpFault;
using platform::http::HttpRequest;
using platform::http::HttpResult;

namespace {

int g_busy = 0;

// A function-local static is built on first use, so an opener can be set even during another
// file's static initialisation.
RequestUtil::UrlOpener &urlOpener()
{
    static RequestUtil::UrlOpener opener;
    return opener;
}

constexpr int kHttpSendTimeoutMs = 100'000;

} // namespace

HttpRequest RequestUtil::buildRequest(const QString &url, const platform::Value &params, const QString &method)
{
    // Every web request ends with its random value, whatever order its fields were set in.
    platform::Value ordered = params;
    // Removing the field before setting it again is what moves it: {rnd: 5, a: 1} becomes {a: 1,
    // rnd: 5}.
    const QString random = QStringLiteral("rnd");
    if (ordered.isObject() && ordered.has(random)) {
        const platform::Value value = ordered.get(random);
        ordered.remove(random);
        ordered.set(random, value);
    }
    const platform::http::FormFields form = HttpRequest::formFromValue(ordered);
    const QUrl address(url);
    // The comparison is exact: "get" in lower case or a null method yields a POST form.
    return method == QLatin1String("GET") ? HttpRequest::get(address, form) : HttpRequest::postForm(address, form);
}

void RequestUtil::showBusy()
{
    // Qt stacks override cursors, so only the step from 0 to 1 pushes one and only the step back
    // to 0 pops it: three overlapping requests still make one push. Without a GUI application the
    // cursor is left alone, but the count still moves.
    if (g_busy++ == 0 && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

void RequestUtil::removeBusy()
{
    // A surplus call must not take the count to -1, or the next showBusy would not see 0 and would
    // show no cursor.
    if (g_busy <= 0)
        return;
    if (--g_busy == 0 && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

void RequestUtil::trackBusy(HttpCall *call, bool busyCursor)
{
    if (!busyCursor)
        return;
    // The count goes up before the connection that lowers it. The call must not have ended yet: an
    // `ended` emitted before the connect would leave the count raised.
    showBusy();
    // Connected after the caller's callbacks, so they have run when the cursor goes.
    QObject::connect(call, &HttpCall::ended, &removeBusy);
}

int RequestUtil::busyCount() { return g_busy; }

void RequestUtil::httpLoader(const QString &url, const platform::Value &params, ResultHandler onResultHandler,
                             FaultHandler onFaultHandler, const QString &method, bool busyCursor, QObject *context)
{
    HttpCall *call = HttpClient::instance().send(
        buildRequest(url, params, method), context,
        [onResultHandler](const HttpResult &result) {
            // Calling an empty std::function throws, so a caller may pass no handler.
            if (onResultHandler)
                onResultHandler(result.text());
        },
        onFaultHandler);
    trackBusy(call, busyCursor);
}

void RequestUtil::httpSend(const QString &url, const platform::Value &params, XmlResultHandler onResultHandler,
                           FaultHandler onFaultHandler, const QString &method, bool busyCursor, QObject *context)
{
    HttpRequest request = buildRequest(url, params, method);
    request.timeoutMs = kHttpSendTimeoutMs;
    qInfo().noquote() << "post url=" + request.loggableUrl();
    HttpCall *call = HttpClient::instance().send(
        request, context,
        [onResultHandler, onFaultHandler](const HttpResult &result) {
            // Shared ownership lets the handler keep the document after this callback returns.
            // load_buffer parses its own copy of the bytes, so the document does not depend on
            // `body`.
            auto document = std::make_shared<pugi::xml_document>();
            const QByteArray body = result.body;
            // The parse result is true only on full success; an empty body fails too, as it has no
            // document element.
            if (!document->load_buffer(body.constData(), size_t(body.size()))) {
                HttpFault fault;
                fault.reason = HttpFault::Reason::Network;
                fault.message = QStringLiteral("the reply is not an XML document");
                if (onFaultHandler)
                    onFaultHandler(fault);
                // Leaving here keeps the promise of a single callback per request.
                return;
            }
            if (onResultHandler)
                onResultHandler(document);
        },
        onFaultHandler);
    trackBusy(call, busyCursor);
}

// The caller gets the call object but no word of a failure, so `resultFunction` may never run.
HttpCall *RequestUtil::requestURL(const QString &url, ResultHandler resultFunction, bool busyCursor, QObject *context)
{
    qInfo().noquote() << "url:" + HttpRequest::get(QUrl(url)).loggableUrl();
    HttpCall *call = HttpClient::instance().send(
        HttpRequest::get(QUrl(url)), context,
        [resultFunction](const HttpResult &result) {
            if (resultFunction)
                resultFunction(result.text());
        },
        [](const HttpFault &fault) {
            qWarning().noquote() << "ioErrorHandler:" << fault.message;
            qWarning("连接超时或服务器没有响应!ERROR:#0009!请检查网络连接是否处于连接状态!");
        });
    trackBusy(call, busyCursor);
    return call;
}

QString RequestUtil::forwardAddress(const QString &url, const platform::Value &data)
{
    if (data.isNullish())
        return url;
    const QString query = QString::fromLatin1(HttpRequest::encodeForm(HttpRequest::formFromValue(data)));
    // A '?' in first place does not count as the start of a query.
    const bool hasQuery = url.indexOf(QLatin1Char('?'), 1) > 0;
    // With a=2 as data, "page" becomes "page?a=2" and "page?x=1" becomes "page?x=1&a=2".
    return url + (hasQuery ? QLatin1Char('&') : QLatin1Char('?')) + query;
}

bool RequestUtil::forwardURL(const QString &url, const platform::Value &data, const QString &method,
                             const QString &blank)
{
    const bool get = method.isNull() || method == QLatin1String("GET");
    if (!get && !data.isNullish())
        qWarning("forwardURL: a browser window cannot be handed a POST body; the variables are left out");
    const QString address = get ? forwardAddress(url, data) : url;
    const QString window = blank.isNull() ? QStringLiteral("_blank") : blank;
    const QUrl target(address);
    // Checked on the finished address and ahead of both ways of opening it, so a custom opener is
    // held to web addresses as well.
    if (!platform::http::isWebUrl(target)) {
        qWarning().noquote() << "error message=address refused url:" + HttpRequest::get(target).loggableUrl();
        return false;
    }
    // Only a custom opener learns the window name; QDesktopServices has no parameter for it.
    const bool opened = urlOpener() ? urlOpener()(target, window) : QDesktopServices::openUrl(target);
    if (!opened)
        qWarning().noquote() << "error message=not opened url:" + HttpRequest::get(target).loggableUrl();
    return opened;
}

bool RequestUtil::closeWin()
{
    // A javascript: address is not a web address, so forwardURL refuses it, logs that and returns
    // false before any opener is asked.
    return forwardURL(QStringLiteral("javascript:window.close()"), platform::Value::null(), QString(),
                      QStringLiteral("_self"));
}

void RequestUtil::setUrlOpener(UrlOpener opener) { urlOpener() = std::move(opener); }
