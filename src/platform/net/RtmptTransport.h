#pragma once

#include "platform/net/Transport.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace platform::device {
class Timer;
}

class QNetworkReply;

namespace platform::net {

// RTMP tunnelled over HTTP. The client POSTs "/open/1" and gets a session id; from then on it
// keeps exactly one request out at a time: "/send/<id>/<seq>" with the bytes it has to send, or
// "/idle/<id>/<seq>" to poll when it has none. Each answer starts with the server's polling
// interval byte, followed by the bytes the server has for us. "/close/<id>/<seq>" ends the
// session.
//
// Bytes to send go out at once; an answer that brought data is followed by an immediate poll;
// otherwise the next idle poll waits for the interval the server asked for (a platform device
// Timer, so a test clock governs it). Every request has a time to be answered (the request
// time-out; an idle poll, which a server may hold until it has data for us, the longer poll
// time-out); one that passes it ends the tunnel with `lost`. What is written while a poll is
// held waits for its answer.
//
// Answers are read as they arrive and handed on in pieces; one longer than `MaxReplyBytes`
// (by its announced length or by what came) ends the tunnel with `lost`: the session's own
// limit on a message bounds what a useful answer holds, and a server that sends more would
// otherwise cost the client its size in memory.
class RtmptTransport : public Transport
{
    Q_OBJECT
public:
    explicit RtmptTransport(QObject *parent = nullptr);
    ~RtmptTransport() override;

    void open(const ConnectionUrl &url) override;
    void write(const QByteArray &bytes) override;
    void close() override;
    qint64 pendingBytes() const override;
    bool waitsOnRequests() const override { return true; }
    quint64 answeredRequests() const override { return m_answered; }

    // The delay before the next poll for a given interval byte, when neither side had data.
    static int pollDelayMs(quint8 interval);
    static constexpr qint64 MaxReplyBytes = 8 * 1024 * 1024;

private:
    void post(const QString &command, const QByteArray &body, int timeoutMs);
    void onReplyFinished(QNetworkReply *reply);
    // Takes in what has arrived of the answer out; false when the tunnel ended meanwhile.
    bool readReply(QNetworkReply *reply);
    void dropReply();
    void next();
    void loseWith(const QString &reason);

    QNetworkAccessManager *m_manager;
    device::Timer *m_pollTimer;
    device::Timer *m_requestTimer;      // the time the request out may take
    QPointer<QNetworkReply> m_reply;
    QString m_base;             // http://host:port
    QString m_sessionId;
    quint32 m_sequence = 1;
    QByteArray m_pending;       // bytes waiting for the next send request
    qint64 m_inFlight = 0;      // bytes of the send request out
    qint64 m_replyBytes = 0;    // bytes of the answer out read so far
    bool m_replyHadData = false;
    quint8 m_replyInterval = 0;
    quint64 m_answered = 0;     // requests answered after the open
    QByteArray m_openReply;     // the answer to the open request (the session id)
    bool m_opening = false;
    bool m_pollDue = false;
    bool m_done = false;
};

} // namespace platform::net
