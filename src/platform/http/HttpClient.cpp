#include "platform/http/HttpClient.h"
#include "platform/http/WebUrl.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace platform::http {

namespace {

bool schemeAllowed(const HttpRequest &request)
{
    if (isWebUrl(request.url))
        return true;
    const QString scheme = request.url.scheme().toLower();
    return request.allowLocalFiles && (scheme == QLatin1String("file") || scheme == QLatin1String("qrc"));
}

QPointer<HttpClient> s_applicationClient;

// Runs first thing in the application's destruction, while Qt's network thread still takes
// orders: a manager destroyed later, with requests still out, leaves that thread's copies of
// them behind.
void endApplicationClient()
{
    delete s_applicationClient;
}

} // namespace

HttpClient::HttpClient(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    // Follow redirects, but never from https down to http.
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpClient::~HttpClient()
{
    // Requests still out are called off before their manager goes, without an outcome: whoever
    // waited for one is going too.
    for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>()) {
        reply->disconnect();
        reply->abort();
        delete reply;
    }
    delete m_manager;
}

HttpClient &HttpClient::instance()
{
    // The application object owns the client, so its network manager, and the thread that runs
    // the manager's connections, end with the application: requests still in flight are called
    // off and the thread is stopped before the process exits, instead of the thread going on
    // connecting and reporting while the process tears itself down. That happens at the start
    // of the application's destruction, while the network thread can still clean up.
    if (!s_applicationClient) {
        s_applicationClient = new HttpClient(QCoreApplication::instance());
        // Once per application (a routine runs once, and the list is kept per process).
        qRemovePostRoutine(endApplicationClient);
        qAddPostRoutine(endApplicationClient);
    }
    return *s_applicationClient;
}

HttpCall *HttpClient::send(const HttpRequest &request)
{
    const bool post = request.sendsAsPost();
    auto *call = new HttpCall(this, QLatin1String(post ? "POST" : "GET"), request.loggableUrl());
    if (!request.url.isValid() || !schemeAllowed(request)) {
        HttpFault fault;
        fault.reason = HttpFault::Reason::Refused;
        fault.message = QStringLiteral("address refused");
        call->failLater(fault);
        return call;
    }
    qInfo().noquote() << "http:" << call->m_label;

    QNetworkRequest netRequest(request.effectiveUrl());
    QNetworkReply *reply = nullptr;
    if (post && request.rawBody && !request.bodyFile.isEmpty()) {
        // The file goes out as the connection takes it; it lives as long as the reply.
        auto file = std::make_unique<QFile>(request.bodyFile);
        if (!file->open(QIODevice::ReadOnly)) {
            HttpFault fault;
            fault.reason = HttpFault::Reason::Network;
            fault.message = QStringLiteral("file unreadable");
            call->failLater(fault);
            return call;
        }
        netRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
        netRequest.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
        reply = m_manager->post(netRequest, file.get());
        file.release()->setParent(reply);
    } else if (post) {
        netRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                             request.rawBody ? request.contentType : QByteArray("application/x-www-form-urlencoded"));
        reply = m_manager->post(netRequest, request.effectiveBody());
    } else {
        reply = m_manager->get(netRequest);
    }
    call->attach(reply, request.timeoutMs > 0 ? request.timeoutMs : m_defaultTimeoutMs,
                 request.maxReplyBytes > 0 ? request.maxReplyBytes : kDefaultMaxReplyBytes);
    return call;
}

HttpCall *HttpClient::send(const HttpRequest &request, QObject *context, ResultCallback onResult, FaultCallback onFault)
{
    HttpCall *call = send(request);
    QObject *receiver = context ? context : call;
    if (onResult)
        connect(call, &HttpCall::succeeded, receiver, [fn = std::move(onResult)](const HttpResult &r) { fn(r); });
    if (onFault)
        connect(call, &HttpCall::failed, receiver, [fn = std::move(onFault)](const HttpFault &f) { fn(f); });
    return call;
}

} // namespace platform::http
