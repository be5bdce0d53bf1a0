#pragma once

#include "platform/net/Transport.h"

#include <QTcpSocket>

namespace platform::net {

// RTMP straight over TCP.
class TcpTransport : public Transport
{
    Q_OBJECT
public:
    explicit TcpTransport(QObject *parent = nullptr);
    ~TcpTransport() override;

    void open(const ConnectionUrl &url) override;
    void write(const QByteArray &bytes) override;
    void close() override;
    qint64 pendingBytes() const override;

    // What the socket reads from the system at most before it is handled.
    static constexpr qint64 ReadBufferBytes = 256 * 1024;

private:
    void loseWith(const QString &reason);

    QTcpSocket *m_socket = nullptr;
    bool m_done = false;
};

} // namespace platform::net
