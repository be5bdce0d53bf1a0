#pragma once

#include "platform/http/HttpOutcome.h"

#include <QObject>
#include <QPointer>

class QNetworkReply;

namespace platform::device {
class Timer;
}

namespace platform::http {

// One request in flight. It ends exactly once, with `succeeded` or `failed`, always later from
// the event loop (never inside the call that started it), then `ended`, and deletes itself.
class HttpCall : public QObject
{
    Q_OBJECT
public:
    bool isEnded() const { return m_ended; }

Q_SIGNALS:
    void succeeded(const platform::http::HttpResult &result);
    void failed(const platform::http::HttpFault &fault);
    void progress(qint64 bytesReceived, qint64 bytesTotal);
    void ended();

private:
    friend class HttpClient;
    HttpCall(QObject *parent, const QString &method, const QString &loggableUrl);
    void attach(QNetworkReply *reply, int timeoutMs, qint64 maxReplyBytes);
    // Ends the call with a fault when the reply announces or reaches more than the limit.
    bool exceedsLimit(qint64 bytes);
    void failLater(const HttpFault &fault);
    void onFinished();
    void onActivity();
    void onTimeout();
    void end(const HttpResult *result, const HttpFault *fault);
    QString withLoggableAddress(QString text) const;

    QString m_loggableUrl;
    QString m_label;                    // method and loggable address, for console lines
    QPointer<QNetworkReply> m_reply;
    platform::device::Timer *m_silence = nullptr;
    qint64 m_maxReplyBytes = 0;
    bool m_ended = false;
};

} // namespace platform::http
