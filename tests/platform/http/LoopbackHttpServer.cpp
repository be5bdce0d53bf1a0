/*
 * Accepts loopback connections, gathers each socket's bytes in m_buffers until a whole request is
 * there, records it and writes the answer set for its path. The answer is looked up when the
 * request completes, so respond() or hang() must come before that. listen() has to succeed before
 * port() and url() give an address to connect to. The server leaves a connection open after
 * answering, so one socket may carry several requests.
 */
#include "LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The sockets would otherwise outlive the members their signals reach.
    const QList<QTcpSocket *> sockets = m_buffers.keys();
    for (QTcpSocket *socket : sockets) {
        // Deleting a connected socket can emit disconnected, and its handler would then change
        // m_buffers and emit clientGone() in the middle of destruction.
        socket->disconnect(this);
        delete socket;
    }
}

bool LoopbackHttpServer::listen() { return m_server.listen(QHostAddress::LocalHost, 0); }

QByteArray LoopbackHttpServer::url(const QByteArray &path) const
{
    return "http://127.0.0.1:" + QByteArray::number(port()) + path;
}

void LoopbackHttpServer::respond(const QByteArray &path, int status, const QByteArray &body)
{
    m_answers[path] = Answer{status, body, false};
}

void LoopbackHttpServer::hang(const QByteArray &path) { m_answers[path] = Answer{0, {}, true}; }

void LoopbackHttpServer::onConnection()
{
    // Takes every waiting socket; a later newConnection that finds the queue empty gets null and
    // does nothing.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
            Q_EMIT clientGone();
        });
    }
}

void LoopbackHttpServer::onReadable(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // Returning keeps the partial request buffered for the next readyRead. A 60-byte head with
        // content-length 10 needs 60 + 4 + 10 = 74 bytes.
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);
        m_requests.append(request);

        // Answers are keyed without the query: "/a?x=1" is looked up as "/a".
        const QByteArray path = request.target.left(request.target.indexOf('?') < 0 ? request.target.size()
                                                                                    : request.target.indexOf('?'));
        const Answer answer = m_answers.value(path, Answer{404, "not found", false});
        if (!answer.hang) {
            socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Type: text/plain\r\n"
                          "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body);
        }
        Q_EMIT requestReceived();
    }
}
