#pragma once

#include "platform/http/HttpCall.h"
#include "platform/http/HttpRequest.h"

#include <QObject>

#include <functional>

class QNetworkAccessManager;

namespace platform::http {

// Sends HTTP requests on QNetworkAccessManager. Every request ends in exactly one result or one
// fault: refused addresses, network errors, HTTP error statuses and a transfer that stays silent
// longer than its time-out (timed by platform::device, so tests run on a fake clock) all end as
// a fault. Request bodies never reach the console, nor does the address of a secret request.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 30'000;
    // The default reply size limit: the largest language file or room list is a few hundred
    // kilobytes, so this leaves room to spare while no reply can fill memory.
    static constexpr qint64 kDefaultMaxReplyBytes = 8 * 1024 * 1024;

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    // The client of the application, owned by the application object once that exists.
    static HttpClient &instance();

    void setDefaultTimeoutMs(int ms) { m_defaultTimeoutMs = ms > 0 ? ms : kDefaultTimeoutMs; }
    int defaultTimeoutMs() const { return m_defaultTimeoutMs; }

    // Starts the request. Connect to the returned call right away: its outcome is delivered from
    // the event loop.
    HttpCall *send(const HttpRequest &request);

    // The same with callbacks, which are dropped when `context` dies first. Either callback may
    // be empty.
    using ResultCallback = std::function<void(const HttpResult &)>;
    using FaultCallback = std::function<void(const HttpFault &)>;
    HttpCall *send(const HttpRequest &request, QObject *context, ResultCallback onResult, FaultCallback onFault);

    QNetworkAccessManager *manager() const { return m_manager; }

private:
    QNetworkAccessManager *m_manager;
    int m_defaultTimeoutMs = kDefaultTimeoutMs;
};

} // namespace platform::http
