#pragma once

#include "platform/http/HttpClient.h"
#include "platform/value/Value.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace pugi {
class xml_document;
}

// The one gateway through which the program talks HTTP to the web application and opens
// addresses in a browser. It keeps nothing between calls and never reads a reply: callers build
// the variables, choose the method and read the reply themselves.
//
// Every request ends in exactly one of the two callbacks: transfers that stay silent too long
// and addresses that may not be fetched end in the fault callback too. A request with a
// password field always goes as a POST form, whatever method the caller named.
class RequestUtil
{
public:
    using ResultHandler = std::function<void(const QString &data)>;
    using FaultHandler = std::function<void(const platform::http::HttpFault &fault)>;
    using XmlResultHandler = std::function<void(std::shared_ptr<const pugi::xml_document> document)>;
    // Opens an address in the named browser window; false when the platform refuses.
    using UrlOpener = std::function<bool(const QUrl &url, const QString &window)>;

    // `params`: an object whose named fields become the form variables (query for "GET", body
    // otherwise). Callbacks are dropped when `context` dies before the reply arrives.
    static void httpLoader(const QString &url, const platform::Value &params, ResultHandler onResultHandler,
                           FaultHandler onFaultHandler, const QString &method = QStringLiteral("POST"),
                           bool busyCursor = false, QObject *context = nullptr);
    // The same, with the reply parsed as XML before the result callback runs (a reply that is
    // not XML is a fault) and a time-out of 100 seconds.
    static void httpSend(const QString &url, const platform::Value &params, XmlResultHandler onResultHandler,
                         FaultHandler onFaultHandler, const QString &method = QStringLiteral("POST"),
                         bool busyCursor = false, QObject *context = nullptr);
    // A plain GET; `resultFunction` receives the reply text, failures are only logged.
    static platform::http::HttpCall *requestURL(const QString &url, ResultHandler resultFunction,
                                                bool busyCursor = true, QObject *context = nullptr);
    // Opens `url` in a browser window. "GET" (or a null method) appends `data` to the query;
    // any other method is a POST, which a browser window cannot be handed, so `data` is dropped
    // then. Only http and https addresses are opened. False when nothing was opened.
    static bool forwardURL(const QString &url, const platform::Value &data = platform::Value::null(),
                           const QString &method = QStringLiteral("GET"),
                           const QString &blank = QStringLiteral("_blank"));
    // Asks a hosting web page to close its window; there is none outside a browser page.
    static bool closeWin();

    // The address forwardURL opens for a "GET" with `data`.
    static QString forwardAddress(const QString &url, const platform::Value &data);

    static void setUrlOpener(UrlOpener opener);      // empty restores the system browser
    // Requests that currently show the busy cursor.
    static int busyCount();

private:
    static platform::http::HttpRequest buildRequest(const QString &url, const platform::Value &params,
                                                    const QString &method);
    static void trackBusy(platform::http::HttpCall *call, bool busyCursor);
    static void showBusy();
    static void removeBusy();
};
