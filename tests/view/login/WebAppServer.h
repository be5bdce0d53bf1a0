/*
 * Serves HTTP on a loopback port and picks each answer by the request's "action" field. Bytes from
 * a socket gather in that socket's buffer; complete requests are taken out, recorded and looked up
 * in one answer table. reply(), hold() and drop() write to that table, so the latest of the three
 * calls for an action decides. A held request leaves its socket in a queue for its action until
 * release() writes to it. All of this hangs on Qt signals, so the event loop has to run.
 */
#pragma once

#include "serverlib/HttpRequestReader.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

// The web application's actions on 127.0.0.1 for the room-entry tests: each action (read from
// the query or the form body) gets its configured reply, is held until the test releases it,
// or has its connection dropped. Every request is recorded as sent.
class WebAppServer : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;
        QByteArray body;
        // "/app/action.do?action=login" sent by GET gives action=login here; other requests have
        // their body parsed instead.
        QUrlQuery fields;
        QString action() const { return fields.queryItemValue(QStringLiteral("action")); }
    };

    WebAppServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system pick a free port, which url() reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/app/action.do").arg(m_server.serverPort()); }

    void reply(const QString &action, const QByteArray &body) { m_answers[action] = body; }
    void hold(const QString &action) { m_answers[action] = kHold; }
    void drop(const QString &action) { m_answers[action] = kDrop; }
    // Answers the oldest held request of that action.
    void release(const QString &action, const QByteArray &body)
    {
        // An action with nothing held gets an empty queue here, and the call then does nothing.
        QList<QPointer<QTcpSocket>> &waiting = m_held[action];
        if (!waiting.isEmpty())
            send(waiting.takeFirst(), body);
    }

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    QList<Request> requests(const QString &action) const
    {
        QList<Request> found;
        for (const Request &request : m_requests)
            if (request.action() == action)
                found << request;
        return found;
    }

    static QByteArray ok(const QByteArray &inner = {})
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><result>Success</result><resultInfo></resultInfo>"
               + inner + "</root>";
    }
    static QByteArray refused(const QByteArray &info)
    {
        return "<root><result>Failed</result><resultInfo>" + info + "</resultInfo></root>";
    }

private:
    // Both markers share the table with real bodies; a control character in front keeps them apart
    // from XML text.
    static inline const QByteArray kHold = "\x01hold";
    static inline const QByteArray kDrop = "\x01drop";

    void onReadable(QTcpSocket *socket)
    {
        // A request can arrive in pieces; the unfinished part waits here for the next readyRead.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        serverlib::ReceivedHttpRequest received;
        while (serverlib::takeHttpRequest(buffer, received) == serverlib::HttpRead::Complete) {
            Request request{received.method, received.target, received.body, {}};
            const qsizetype mark = received.target.indexOf('?');
            request.fields = QUrlQuery(QString::fromUtf8(received.method == "GET" && mark >= 0
                                                             ? received.target.mid(mark + 1)
                                                             : received.body));
            m_requests << request;
            // An action without an entry is still answered, with this text as the body.
            const QByteArray answer = m_answers.value(request.action(), "not configured");
            // The QPointer turns null once the socket is deleted after a disconnect, which send()
            // checks.
            if (answer == kHold)
                m_held[request.action()] << QPointer<QTcpSocket>(socket);
            else if (answer == kDrop)
                socket->abort();
            else
                send(socket, answer);
        }
    }

    static void send(QTcpSocket *socket, const QByteArray &body)
    {
        if (!socket)
            return;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\n\r\n" + body);
    }

    QTcpServer m_server;
    QHash<QString, QByteArray> m_answers;
    QHash<QString, QList<QPointer<QTcpSocket>>> m_held;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
};
