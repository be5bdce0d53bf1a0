/*
 * Passes the room model's requests to one installed services object, or to a hook where one is set
 * for that request. Configuration, download, fetching ahead, attention, ringing and exit try their
 * hook first and fall back to the services. Page calls have a hook only, while texts, language
 * changes, web requests and browser windows go to the services alone. Each path tolerates missing
 * services, so the room logic may call in before install().
 */
#include "model/ModelNeighbours.h"

#include "model/QvliveModelLocator.h"
#include "platform/http/HttpOutcome.h"

namespace {

ModelServices *g_services = nullptr;

} // namespace

void ModelNeighbours::install(ModelServices *services)
{
    g_services = services;
}

ModelServices *ModelNeighbours::services()
{
    return g_services;
}

QString ModelNeighbours::config(const QString &key)
{
    // A set lookup decides alone: an empty answer from it does not fall through to the services.
    // Both sources pass through replaceNull, so callers see the same form from either.
    if (configLookup)
        return QvliveModelLocator::replaceNull(configLookup(key));
    return g_services ? QvliveModelLocator::replaceNull(g_services->config(key)) : QString();
}

QString ModelNeighbours::lang(const QString &key)
{
    return g_services ? g_services->lang(key) : QString();
}

QString ModelNeighbours::langs(const QString &key, const QList<platform::Value> &values)
{
    return g_services ? g_services->langs(key, values) : QString();
}

void ModelNeighbours::changeLanguage(const QString &code)
{
    if (g_services)
        g_services->changeLanguage(code);
}

void ModelNeighbours::reset()
{
    configLookup = {};
    pageCall = {};
    exitClient = {};
    attention = {};
    saveFile = {};
    prefetch = {};
    playSound = {};
}

bool ModelNeighbours::callPage(const QString &function, const QString &argument)
{
    // Without a hook there is no hosting page: this program runs as a window of its own.
    return pageCall ? pageCall(function, argument) : false;
}

void ModelNeighbours::exitApplication()
{
    if (exitClient)
        exitClient();
    else if (g_services)
        g_services->exitClient();
}

bool ModelNeighbours::offerDownload(const QUrl &url, const QString &fileName)
{
    // The hook's answer is final: false from it means nothing was offered, and the services are
    // not tried afterwards.
    if (saveFile)
        return saveFile(url, fileName);
    return g_services && g_services->downloadFile(url, fileName);
}

void ModelNeighbours::fetchAhead(const QUrl &url)
{
    if (prefetch)
        prefetch(url);
    else if (g_services)
        g_services->requestURL(url.toString(), [](const QString &) {}, false);
}

void ModelNeighbours::drawAttention()
{
    if (attention)
        attention();
    else if (g_services)
        g_services->drawAttention();
}

void ModelNeighbours::ring(const QUrl &url, int loop)
{
    if (playSound)
        playSound(url, loop);
    else if (g_services)
        g_services->playSound(url, loop);
}

void ModelNeighbours::httpLoader(const QString &url, const platform::Value &params, ModelServices::ResultHandler onResult,
                                 ModelServices::FaultHandler onFault, const QString &method, bool busyCursor,
                                 QObject *context)
{
    if (g_services) {
        // The handlers are moved away here, so the code below must not run after this call.
        g_services->httpLoader(url, params, std::move(onResult), std::move(onFault), method, busyCursor, context);
        return;
    }
    platform::http::HttpFault fault;
    fault.reason = platform::http::HttpFault::Reason::Refused;
    fault.message = QStringLiteral("no request service installed");
    // Runs before httpLoader returns, so a caller must have its own state ready before it asks.
    if (onFault)
        onFault(fault);
}

bool ModelNeighbours::forwardURL(const QString &url, const platform::Value &data, const QString &method,
                                 const QString &window)
{
    return g_services && g_services->forwardURL(url, data, method, window);
}
