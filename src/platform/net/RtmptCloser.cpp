#include "platform/net/RtmptCloser.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace platform::net {

namespace {

// A program that ends within a close's time gives the close up. This runs at the start of the
// application's destruction, while Qt's network thread still takes orders: a network manager
// destroyed later, with its request still out, leaves that thread's copy of it behind.
void endAllClosers()
{
    QList<RtmptCloser *> closers;
    for (QObject *child : QCoreApplication::instance()->children())
        if (auto *closer = dynamic_cast<RtmptCloser *>(child))
            closers.append(closer);
    qDeleteAll(closers);
}

} // namespace

RtmptCloser::RtmptCloser(QNetworkAccessManager *manager, QNetworkReply *outstanding,
                         QList<QPair<QUrl, QByteArray>> requests, int stepTimeoutMs)
    : QObject(QCoreApplication::instance()),
      m_manager(manager),
      m_requests(std::move(requests)),
      m_stepTimeoutMs(stepTimeoutMs)
{
    m_manager->setParent(this);
    // Once per application (a routine runs once, and the list is kept per process).
    qRemovePostRoutine(endAllClosers);
    qAddPostRoutine(endAllClosers);
    if (outstanding && !outstanding->isFinished()) {
        // Its answer no longer matters, but the server must see it before the close. A server
        // that holds it gets the close anyway once the step's time is up. That limit runs on
        // real time: the closer outlives its connection and whatever clock was in use.
        auto *step = new QTimer(this);
        step->setSingleShot(true);
        const auto goOn = [this, outstanding, step] {
            step->stop();
            outstanding->disconnect(this);
            if (!outstanding->isFinished())
                outstanding->abort();
            outstanding->deleteLater();
            next();
        };
        connect(outstanding, &QNetworkReply::finished, this, goOn);
        connect(step, &QTimer::timeout, this, goOn);
        step->start(m_stepTimeoutMs);
    } else {
        if (outstanding)
            outstanding->deleteLater();
        next();
    }
}

RtmptCloser::~RtmptCloser()
{
    // Requests still out are called off before their manager goes.
    for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>()) {
        reply->disconnect(this);
        reply->abort();
        delete reply;
    }
    delete m_manager;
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
    request.setTransferTimeout(m_stepTimeoutMs);
    QNetworkReply *reply = m_manager->post(request, step.second);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        next();
    });
}

} // namespace platform::net
