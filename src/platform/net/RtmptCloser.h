#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform::net {

// Ends an RTMPT tunnel session after its transport is gone: waits for the request still out,
// then sends the last requests (the bytes not sent yet, and the close) one after another, and
// deletes itself with the network manager it was given. A step that takes too long is given
// up, so a server that holds a request cannot keep it alive. It lives under the application;
// a program that ends before it is done ends it first thing in the application's destruction.
class RtmptCloser : public QObject
{
public:
    // Each step (the request still out, then each last request) gets `stepTimeoutMs`.
    RtmptCloser(QNetworkAccessManager *manager, QNetworkReply *outstanding,
                QList<QPair<QUrl, QByteArray>> requests, int stepTimeoutMs);

    // A tunnel request as the server expects it.
    static QNetworkRequest makeRequest(const QUrl &url);
    ~RtmptCloser() override;

private:
    void next();

    QNetworkAccessManager *m_manager;
    QList<QPair<QUrl, QByteArray>> m_requests;
    int m_stepTimeoutMs;
};

} // namespace platform::net
