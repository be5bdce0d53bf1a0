#include "platform/net/RtmptCloser.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace platform::net {

namespace {
constexpr int kLastRequestTimeoutMs = 5000;
}

RtmptCloser::RtmptCloser(QNetworkAccessManager *manager, QNetworkReply *outstanding,
                         QList<QPair<QUrl, QByteArray>> requests)
    : QObject(QCoreApplication::instance()), m_manager(manager), m_requests(std::move(requests))
{
    m_manager->setParent(this);
    if (outstanding && !outstanding->isFinished()) {
        // Its answer no longer matters, but the server must see it before the close.
        connect(outstanding, &QNetworkReply::finished, this, [this, outstanding] {
            outstanding->deleteLater();
            next();
        });
    } else {
        if (outstanding)
            outstanding->deleteLater();
        next();
    }
}

QNetworkRequest RtmptCloser::makeRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-fcs"));
    request.setRawHeader("Cache-Control", "no-cache");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}

void RtmptCloser::next()
{
    if (m_requests.isEmpty()) {
        deleteLater();
        return;
    }
    const QPair<QUrl, QByteArray> step = m_requests.takeFirst();
    QNetworkRequest request = makeRequest(step.first);
    request.setTransferTimeout(kLastRequestTimeoutMs);
    QNetworkReply *reply = m_manager->post(request, step.second);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        next();
    });
}

} // namespace platform::net
