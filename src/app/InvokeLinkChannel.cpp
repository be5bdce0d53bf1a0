/*
 * Passes one line of text from a newly started process to a running one over a local socket.
 * forward is the sending side and uses blocking waits, so it needs no event loop; listen and
 * onConnection are the receiving side and work by socket signals, ending in linkReceived. The
 * closing newline tells the receiver that the link is complete, and lets even an empty link arrive
 * as a line.
 */
#include "app/InvokeLinkChannel.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

InvokeLinkChannel::InvokeLinkChannel(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // Only this user may hand links over: they can carry a password.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InvokeLinkChannel::onConnection);
}

InvokeLinkChannel::~InvokeLinkChannel() = default;

QString InvokeLinkChannel::defaultName()
{
    // USERNAME stands in where USER is unset or empty. The hash yields twelve hex digits whatever
    // characters the user name holds.
    const QByteArray user = qgetenv("USER").isEmpty() ? qgetenv("USERNAME") : qgetenv("USER");
    return QStringLiteral("classroom-invoke-") +
           QString::fromLatin1(QCryptographicHash::hash(user, QCryptographicHash::Sha1).toHex().left(12));
}

bool InvokeLinkChannel::forward(const QString &name, const QString &link, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name, QIODevice::WriteOnly);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(link.toUtf8() + '\n');
    // waitForBytesWritten also returns false when nothing is left to write, so an empty write
    // buffer counts as success.
    const bool written = socket.waitForBytesWritten(timeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}

bool InvokeLinkChannel::listen(const QString &name)
{
    if (m_server->listen(name))
        return true;
    // A socket left behind by a client that ended without closing it: nobody answers on it.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500))
        return false;
    // Removal must follow the unanswered probe: done earlier, it would take the name from a
    // running client.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void InvokeLinkChannel::onConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QLocalSocket> guard(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, guard] {
            if (!guard)
                return;
            // A link may arrive in pieces; until its newline is there, the next readyRead tries
            // again.
            if (!guard->canReadLine()) {
                if (guard->bytesAvailable() > kMaxLinkBytes)
                    guard->abort();         // no line in sight: not a link
                return;
            }
            const QString link = QString::fromUtf8(guard->readLine(kMaxLinkBytes + 1)).trimmed();
            guard->disconnectFromServer();
            if (link.size() <= kMaxLinkBytes)
                Q_EMIT linkReceived(link);
        });
    }
}
