#pragma once

#include "platform/net/ConnectionUrl.h"

#include <QByteArray>
#include <QObject>

namespace platform::net {

// A byte pipe to the media server that RTMP runs over: a TCP connection, or the HTTP tunnel.
// After `close` (or once `lost` has been sent) a transport sends no more signals.
class Transport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void open(const ConnectionUrl &url) = 0;
    virtual void write(const QByteArray &bytes) = 0;
    virtual void close() = 0;
    // Bytes written and not yet taken by the network (the server not reading keeps them here).
    virtual qint64 pendingBytes() const = 0;
    // Whether the server's bytes come as answers to requests: over a tunnel one request is out
    // at a time, what is written waits for the answer to the one out, and a server may hold an
    // idle poll until it has data. Such a transport bounds every wait itself (its request and
    // poll times) and counts the answers.
    virtual bool waitsOnRequests() const { return false; }
    virtual quint64 answeredRequests() const { return 0; }

    // How long the transport may wait on the network: an RTMPT request without its answer, and
    // the sending of what was written before `close` (the rest is then thrown away).
    void setRequestTimeout(int ms) { m_requestTimeoutMs = ms; }
    // How long a server may hold an idle poll (never less than the request time).
    void setPollTimeout(int ms) { m_pollTimeoutMs = ms; }
    void setCloseFlushTimeout(int ms) { m_closeFlushTimeoutMs = ms; }

Q_SIGNALS:
    void opened();
    void received(const QByteArray &bytes);
    // Some of the pending bytes went out.
    void written();
    // A request got its whole answer, with data or without (a tunnel only; after `received`
    // and `written` for that answer).
    void answered();
    // The pipe could not be opened, or broke, or the server closed it.
    void lost(const QString &reason);

protected:
    int m_requestTimeoutMs = 15000;
    int m_pollTimeoutMs = 25000;
    int m_closeFlushTimeoutMs = 3000;
};

} // namespace platform::net
