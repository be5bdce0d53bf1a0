#include "platform/http/HttpCall.h"

#include "platform/device/Timer.h"

#include <QNetworkReply>
#include <QTimer>

#include <algorithm>

namespace platform::http {

HttpCall::HttpCall(QObject *parent, const QString &method, const QString &loggableUrl)
    : QObject(parent), m_loggableUrl(loggableUrl), m_label(method + QLatin1Char(' ') + loggableUrl)
{
}

// Qt's error texts name the whole address, user information and query included; a fault's text
// goes to the console, so it names the address only as the console may show it.
QString HttpCall::withLoggableAddress(QString text) const
{
    if (!m_reply)
        return text;
    for (const QUrl &url : {m_reply->url(), m_reply->request().url()}) {
        // Every form Qt may have written the address in. A whole address cannot be
        // reconstructed "fully decoded" (Qt warns), so that form is decoded from the encoded one.
        const QString encoded = url.toString(QUrl::FullyEncoded);
        for (const QString &named : {url.toString(QUrl::PrettyDecoded), encoded, QUrl::fromPercentEncoding(encoded.toUtf8())}) {
            if (!named.isEmpty())
                text.replace(named, m_loggableUrl);
        }
    }
    return text;
}

void HttpCall::attach(QNetworkReply *reply, int timeoutMs, qint64 maxReplyBytes)
{
    m_reply = reply;
    m_maxReplyBytes = maxReplyBytes;
    connect(reply, &QNetworkReply::finished, this, &HttpCall::onFinished);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (m_reply)
            exceedsLimit(m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (exceedsLimit(std::max(received, total)))
            return;
        onActivity();
        Q_EMIT progress(received, total);
    });
    connect(reply, &QNetworkReply::uploadProgress, this, &HttpCall::onActivity);
    // A silence timer rather than a total time limit: a large upload that keeps moving is fine,
    // a server that accepts the connection and never answers is not.
    m_silence = new platform::device::Timer(timeoutMs, true, this);
    connect(m_silence, &platform::device::Timer::timeout, this, &HttpCall::onTimeout);
    m_silence->start();
}

bool HttpCall::exceedsLimit(qint64 bytes)
{
    if (m_ended || m_maxReplyBytes <= 0 || bytes <= m_maxReplyBytes)
        return false;
    HttpFault fault;
    fault.reason = HttpFault::Reason::TooLarge;
    fault.message = QStringLiteral("the reply is larger than %1 bytes").arg(m_maxReplyBytes);
    end(nullptr, &fault);
    return true;
}

void HttpCall::failLater(const HttpFault &fault)
{
    // Delivered from the event loop like every other outcome, so the caller can connect first.
    QTimer::singleShot(0, this, [this, fault] { end(nullptr, &fault); });
}

void HttpCall::onActivity()
{
    if (!m_ended && m_silence)
        m_silence->start();
}

void HttpCall::onTimeout()
{
    HttpFault fault;
    fault.reason = HttpFault::Reason::Timeout;
    fault.message = QStringLiteral("no answer within %1 ms").arg(m_silence ? m_silence->interval() : 0);
    end(nullptr, &fault);
}

void HttpCall::onFinished()
{
    if (m_ended || !m_reply)
        return;
    const QVariant statusAttribute = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    const bool httpStatusBad = statusAttribute.isValid() && (status < 200 || status >= 300);
    if (m_reply->error() != QNetworkReply::NoError || httpStatusBad) {
        HttpFault fault;
        fault.reason = httpStatusBad ? HttpFault::Reason::HttpStatus : HttpFault::Reason::Network;
        fault.status = status;
        fault.message = m_reply->error() != QNetworkReply::NoError ? withLoggableAddress(m_reply->errorString())
                                                                   : QStringLiteral("HTTP status %1").arg(status);
        end(nullptr, &fault);
        return;
    }
    if (exceedsLimit(m_reply->bytesAvailable()))
        return;
    HttpResult result;
    result.status = status;
    result.body = m_reply->read(m_maxReplyBytes > 0 ? m_maxReplyBytes : m_reply->bytesAvailable());
    result.url = m_reply->url();
    end(&result, nullptr);
}

void HttpCall::end(const HttpResult *result, const HttpFault *fault)
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_silence)
        m_silence->stop();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
    if (result) {
        Q_EMIT succeeded(*result);
    } else {
        qWarning().noquote() << "http:" << m_label << "failed:" << fault->message;
        Q_EMIT failed(*fault);
    }
    Q_EMIT ended();
    deleteLater();
}

} // namespace platform::http
