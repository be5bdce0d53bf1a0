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

Q_SIGNALS:
    void opened();
    void received(const QByteArray &bytes);
    // The pipe could not be opened, or broke, or the server closed it.
    void lost(const QString &reason);
};

} // namespace platform::net
