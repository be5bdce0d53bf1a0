/*
 * Carries a byte stream over HTTP requests, with one request out at a time. Writes collect in a
 * buffer, and a single scheduling step decides whether the next request sends that buffer, polls,
 * or has to wait. Each finished answer frees the slot, reports progress and runs that step again
 * or starts the poll timer. Signals can re-enter the object, so state is settled before each emit
 * and the done flag is checked after it. Closing hands the network manager and the final requests
 * to a separate closer.
 */
#include "platform/net/RtmptTransport.h"

#include "platform/device/Timer.h"
#include "platform/net/RtmptCloser.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace platform::net {

namespace {
// The largest interval byte honoured; longer waits would make calls sluggish.
constexpr int kMaxInterval = 32;
constexpr int kIntervalUnitMs = 16;
} // namespace

RtmptTransport::RtmptTransport(QObject *parent)
    : Transport(parent),
      m_manager(new QNetworkAccessManager(this)),
      m_pollTimer(new device::Timer(this)),
      m_requestTimer(new device::Timer(this))
{
    m_pollTimer->setSingleShot(true);
    connect(m_pollTimer, &device::Timer::timeout, this, [this] {
        // The flag outlasts a timeout that finds a request still out, so the poll is not lost.
        m_pollDue = true;
        next();
    });
    // A request the server holds blocks the tunnel (only one is out at a time): past its time
    // the connection is taken for broken.
    m_requestTimer->setSingleShot(true);
    connect(m_requestTimer, &device::Timer::timeout, this, [this] {
        dropReply();
        loseWith(QStringLiteral("a tunnel request got no answer within %1 ms").arg(m_requestTimer->interval()));
    });
}

RtmptTransport::~RtmptTransport()
{
    m_done = true;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

// The byte is clamped to 1..32 and then scaled: 0 gives 16 ms, 10 gives 160 ms and 255 gives 512
// ms.
int RtmptTransport::pollDelayMs(quint8 interval)
{
    return qBound(1, int(interval), kMaxInterval) * kIntervalUnitMs;
}

void RtmptTransport::open(const ConnectionUrl &url)
{
    const QString host = url.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + url.host + QLatin1Char(']') : url.host;
    m_base = QStringLiteral("http://%1:%2").arg(host).arg(url.port);
    m_opening = true;
    // This posts directly because next() refuses to run while there is no session id.
    post(QStringLiteral("/open/1"), QByteArray(1, '\0'), m_requestTimeoutMs);
}

void RtmptTransport::write(const QByteArray &bytes)
{
    if (m_done || bytes.isEmpty())
        return;
    // Bytes written before the open is answered, or while a request is out, simply collect here
    // and leave together in one send.
    m_pending.append(bytes);
    next();
}

void RtmptTransport::close()
{
    if (m_done)
        return;
    m_done = true;
    m_pollTimer->stop();
    m_requestTimer->stop();
    QNetworkReply *outstanding = m_reply;
    m_reply = nullptr;
    if (outstanding)
        outstanding->disconnect(this);
    // Without a session id the server has no session to close, so the request out is just aborted.
    if (m_sessionId.isEmpty() || !m_manager) {
        if (outstanding)
            outstanding->abort();
        return;
    }
    // What was written before the close still goes out, then the server hears of the close.
    // The owner usually deletes this transport right away, so a closer of its own does this.
    QList<QPair<QUrl, QByteArray>> last;
    // The numbering continues in request order: at sequence 7 with bytes pending, the send takes 7
    // and the close 8. With nothing pending, the close takes 7.
    if (!m_pending.isEmpty())
        last.append({QUrl(m_base + QStringLiteral("/send/%1/%2").arg(m_sessionId).arg(m_sequence++)), m_pending});
    last.append({QUrl(m_base + QStringLiteral("/close/%1/%2").arg(m_sessionId).arg(m_sequence++)), QByteArray(1, '\0')});
    m_pending.clear();
    new RtmptCloser(m_manager, outstanding, last, m_closeFlushTimeoutMs);
    // The closer now owns the manager and deletes it, so it must not be used from here again.
    m_manager = nullptr;
}

void RtmptTransport::post(const QString &command, const QByteArray &body, int timeoutMs)
{
    if (!m_manager)
        return;
    m_reply = m_manager->post(RtmptCloser::makeRequest(QUrl(m_base + command)), body);
    // The answer's state is reset for each request, so a caller that still needs the previous
    // answer's values must copy them first.
    m_replyBytes = 0;
    m_replyHadData = false;
    m_openReply.clear();
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { readReply(reply); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { readReply(reply); });
    m_requestTimer->start(timeoutMs);
}

qint64 RtmptTransport::pendingBytes() const
{
    return m_pending.size() + m_inFlight;
}

void RtmptTransport::next()
{
    // This guard is what keeps requests single and in sequence; callers may run next() at any
    // time.
    if (m_done || m_opening || m_reply || m_sessionId.isEmpty())
        return;
    if (!m_pending.isEmpty()) {
        const QByteArray body = std::move(m_pending);
        m_pending.clear();
        // A send's answer can carry server bytes too, so it also serves as a poll and the timed
        // one is put off.
        m_pollTimer->stop();
        m_inFlight = body.size();
        post(QStringLiteral("/send/%1/%2").arg(m_sessionId).arg(m_sequence++), body, m_requestTimeoutMs);
    } else if (m_pollDue) {
        m_pollDue = false;
        // A server may hold a poll until it has data for us.
        post(QStringLiteral("/idle/%1/%2").arg(m_sessionId).arg(m_sequence++), QByteArray(1, '\0'),
             std::max(m_pollTimeoutMs, m_requestTimeoutMs));
    }
}

void RtmptTransport::dropReply()
{
    if (QNetworkReply *reply = m_reply) {
        // The pointer is cleared and the signals are cut before abort(), which would otherwise
        // report the reply as finished and re-enter this object.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

bool RtmptTransport::readReply(QNetworkReply *reply)
{
    if (reply != m_reply || m_done)
        return false;
    // Only a successful answer carries tunnel bytes; the rest is reported when it ends.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return true;
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // The larger of the announced length and the bytes that came is checked before reading, so a
    // missing or too small header does not get round the limit. Exactly 8 MiB passes; one byte
    // more ends the tunnel.
    const qint64 length = std::max(announced.isValid() ? announced.toLongLong() : 0, m_replyBytes + reply->bytesAvailable());
    if (length > MaxReplyBytes) {
        dropReply();
        loseWith(QStringLiteral("a tunnel answer of %1 bytes passes the limit of %2 MiB")
                     .arg(length)
                     .arg(MaxReplyBytes / (1024 * 1024)));
        return false;
    }
    while (reply->bytesAvailable() > 0) {
        QByteArray piece = reply->read(64 * 1024);
        if (piece.isEmpty())
            break;
        const bool first = m_replyBytes == 0;
        m_replyBytes += piece.size();
        // The answer to the open has no interval byte: all of it is the session id, which may come
        // in several pieces.
        if (m_opening) {
            m_openReply += piece;
            continue;
        }
        // Only the answer's very first byte is the interval. A one-byte answer leaves an empty
        // piece, so nothing is emitted and it counts as having brought no data.
        if (first) {
            m_replyInterval = quint8(piece.at(0));
            piece.remove(0, 1);
        }
        if (piece.isEmpty())
            continue;
        m_replyHadData = true;
        Q_EMIT received(piece);
        // A slot may have closed the transport, after which this reply belongs to the closer and
        // must not be read further.
        if (m_done || reply != m_reply)
            return false;
    }
    return true;
}

void RtmptTransport::onReplyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    // Bytes that came with the end of the answer are read here. A reply that is no longer the
    // current one stops at this point.
    if (!readReply(reply))
        return;
    // The slot is freed before any signal, so a write() from a slot can post the next request at
    // once.
    m_reply = nullptr;
    m_requestTimer->stop();
    // The count is zeroed before written() goes out, so pendingBytes() no longer includes the
    // delivered bytes when a slot asks.
    const qint64 sent = std::exchange(m_inFlight, 0);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        loseWith(reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                          : QStringLiteral("HTTP status %1").arg(status));
        return;
    }
    if (m_opening) {
        m_opening = false;
        m_sessionId = QString::fromLatin1(m_openReply).trimmed();
        // The id goes into request paths: refuse anything but a plain token.
        static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
        if (!token.match(m_sessionId).hasMatch()) {
            loseWith(QStringLiteral("the server sent no tunnel session id"));
            return;
        }
        Q_EMIT opened();
        if (m_done)
            return;
        m_pollDue = true;
        next();
        return;
    }
    if (m_replyBytes == 0) {
        loseWith(QStringLiteral("the tunnel answer has no interval byte"));
        return;
    }
    // These are copied because a write() from the slots below may post a new request, which resets
    // m_replyHadData.
    const quint8 interval = m_replyInterval;
    const bool gotData = m_replyHadData;
    ++m_answered;
    // Polls leave the in-flight count at 0, so only an answered send reports written().
    if (sent > 0) {
        Q_EMIT written();
        if (m_done)
            return;
    }
    Q_EMIT answered();
    if (m_done)
        return;
    if (!m_pending.isEmpty() || gotData) {
        // The server may have more for us: ask again at once.
        m_pollDue = true;
        next();
    } else {
        m_pollTimer->start(pollDelayMs(interval));
    }
}

void RtmptTransport::loseWith(const QString &reason)
{
    if (m_done)
        return;
    // Set before the signal, so lost goes out at most once and a close() called from its slot
    // returns at once.
    m_done = true;
    m_pollTimer->stop();
    m_requestTimer->stop();
    Q_EMIT lost(reason);
}

} // namespace platform::net
