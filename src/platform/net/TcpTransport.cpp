#include "platform/net/TcpTransport.h"

#include <QCoreApplication>

namespace platform::net {

TcpTransport::TcpTransport(QObject *parent) : Transport(parent), m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        // Commands and pings are small and wait for their answers: do not hold them back.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Q_EMIT opened();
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
    if (!m_done && m_socket && !bytes.isEmpty())
        m_socket->write(bytes);
}

void TcpTransport::close()
{
    if (m_done)
        return;
    m_done = true;
    // The owner usually deletes this transport right away; the socket lives on under the
    // application until what was written has gone out.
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
    }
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
