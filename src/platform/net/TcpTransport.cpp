#include "platform/net/TcpTransport.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(Q_OS_UNIX)
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace platform::net {

namespace {

// Past this many bytes in the socket's own buffer, a write hands them to the system at once, so
// that what stays buffered is what the network has not taken.
constexpr qint64 kFlushAt = 64 * 1024;

// Keepalive probes notice a peer that vanished with the network (no reset ever comes): the
// first after 15 s of silence, then every 5 s, three unanswered ones end the connection.
void enableKeepAlive(QTcpSocket *socket)
{
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
#if defined(Q_OS_UNIX) && defined(TCP_KEEPIDLE) && defined(TCP_KEEPINTVL) && defined(TCP_KEEPCNT)
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0)
        return;
    const int idle = 15, interval = 5, count = 3;
    ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
#endif
}

} // namespace

TcpTransport::TcpTransport(QObject *parent) : Transport(parent), m_socket(new QTcpSocket(this))
{
    // The socket takes no more from the system than this until it has been read: a server that
    // sends faster than the client handles it (a flood of pings) leaves the rest in the
    // system's buffers, where TCP slows it down, instead of in this process, and each piece is
    // handled quickly enough for the interface thread to go on between pieces.
    m_socket->setReadBufferSize(ReadBufferBytes);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        // Commands and pings are small and wait for their answers: do not hold them back.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        enableKeepAlive(m_socket);
        Q_EMIT opened();
    });
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (!m_done)
            Q_EMIT written();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        if (!m_done)
            Q_EMIT received(m_socket->readAll());
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { loseWith(m_socket->errorString()); });
    connect(m_socket, &QTcpSocket::disconnected, this,
            [this] { loseWith(QStringLiteral("the server closed the connection")); });
}

TcpTransport::~TcpTransport()
{
    m_done = true;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void TcpTransport::open(const ConnectionUrl &url)
{
    if (m_socket)
        m_socket->connectToHost(url.host, url.port);
}

void TcpTransport::write(const QByteArray &bytes)
{
    if (m_done || !m_socket || bytes.isEmpty())
        return;
    m_socket->write(bytes);
    if (m_socket->bytesToWrite() > kFlushAt)
        m_socket->flush();
}

qint64 TcpTransport::pendingBytes() const
{
    return m_socket ? m_socket->bytesToWrite() : 0;
}

void TcpTransport::close()
{
    if (m_done)
        return;
    m_done = true;
    // The owner usually deletes this transport right away; the socket lives on under the
    // application until what was written has gone out, for a short time at most: a server that
    // does not read would keep it (and its buffer) for good. The limit runs on real time, as
    // the socket outlives its connection and whatever clock was in use.
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->setParent(QCoreApplication::instance());
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() != QAbstractSocket::ClosingState) {
        // Not connected yet, or already closed: nothing is waiting to go out.
        socket->abort();
        socket->deleteLater();
        return;
    }
    QTimer::singleShot(m_closeFlushTimeoutMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

void TcpTransport::loseWith(const QString &reason)
{
    if (m_done)
        return;
    // What the server sent just before it closed (a rejection, say) still counts.
    if (m_socket->bytesAvailable() > 0)
        Q_EMIT received(m_socket->readAll());
    if (m_done)
        return;
    m_done = true;
    Q_EMIT lost(reason);
}

} // namespace platform::net
