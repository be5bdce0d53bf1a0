#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests: it records every request and answers each
// path with a configured status and body, or never answers ("hang").
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray target;              // path and query as sent
        QHash<QByteArray, QByteArray> headers;  // names lower-case
        QByteArray body;
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    ~LoopbackHttpServer() override;
    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    QByteArray url(const QByteArray &path) const;

    void respond(const QByteArray &path, int status, const QByteArray &body);
    void hang(const QByteArray &path);

    const QList<Request> &requests() const { return m_requests; }

Q_SIGNALS:
    void requestReceived();
    void clientGone();

private:
    struct Answer { int status = 200; QByteArray body; bool hang = false; };
    void onConnection();
    void onReadable(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
};
