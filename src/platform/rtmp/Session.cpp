/*
 * Drives one side of a connection as a state machine from handshake to open to failed. Received
 * bytes feed the handshake first, and whatever follows it goes to the chunk reader. Parsing
 * happens only when the owner takes messages: control messages are applied on the way and the rest
 * are handed up, so the owner should keep taking until nothing comes back. Messages sent early
 * wait until the session opens. Replies either join the outgoing bytes or are held for the owner,
 * depending on the options.
 */
#include "platform/rtmp/Session.h"

#include <utility>

namespace platform::rtmp {

Session::Session(Role role, Options options)
    : m_role(role),
      m_options(options),
      m_handshake(role == Role::Client ? Handshake::Role::Client : Handshake::Role::Server,
                  options.handshakeSeed, options.handshakeTimeMs),
      m_reader(options.limits)
{
}

void Session::start()
{
    m_outgoing.append(m_handshake.start());
}

// The first error is the one kept. Waiting messages and replies are dropped, but bytes already in
// `m_outgoing` can still be taken.
void Session::fail(const QString &why)
{
    if (m_state == State::Failed)
        return;
    m_state = State::Failed;
    m_error = why;
    m_waiting.clear();
    m_replies.clear();
}

void Session::receive(const char *data, qsizetype size)
{
    if (m_state == State::Failed || size <= 0)
        return;
    // Counted before the handshake sees the bytes, so acknowledgement numbers include the
    // handshake.
    m_bytesReceived += quint64(size);
    if (m_state == State::Handshaking) {
        const qsizetype used = m_handshake.feed(data, size, m_outgoing);
        if (m_handshake.state() == Handshake::State::Failed) {
            fail(m_handshake.error());
            return;
        }
        if (m_handshake.state() != Handshake::State::Done)
            return;
        openChunkStreams();
        // One read may hold the end of the handshake and the first chunks; only the part the
        // handshake left over goes to the reader.
        data += used;
        size -= used;
    }
    m_reader.append(data, size);
}

void Session::openChunkStreams()
{
    // The state must change first: until it is Open, `setOutChunkSize` only stores the size and
    // `send` would put each message back into the waiting list. The chunk size is announced before
    // the waiting messages, so they already go out in the new size.
    m_state = State::Open;
    if (m_options.outChunkSize != ChunkWriter::DefaultChunkSize)
        setOutChunkSize(m_options.outChunkSize);
    const QList<Message> waiting = std::move(m_waiting);
    m_waiting.clear();
    for (const Message &message : waiting)
        send(message);
}

std::optional<Message> Session::takeMessage()
{
    while (m_state == State::Open) {
        std::optional<Message> message = m_reader.next();
        if (m_reader.hasError()) {
            fail(m_reader.error());
            return std::nullopt;
        }
        if (!message) {
            acknowledgeIfDue();
            return std::nullopt;
        }
        ++m_messagesReceived;
        // A control message takes effect before the next one is parsed, which a new chunk size
        // depends on. If it fails the session, the loop condition ends the loop.
        if (!handleControl(*message)) {
            acknowledgeIfDue();
            return message;
        }
    }
    return std::nullopt;
}

void Session::acknowledgeIfDue()
{
    // Acknowledge by bytes actually taken in; buffered bytes count as received.
    if (m_peerWindow == 0 || m_bytesReceived - m_lastAckAt < m_peerWindow)
        return;
    m_lastAckAt = m_bytesReceived;
    // The sequence number is the low 32 bits of the total, so it wraps after 4 GiB. With a window
    // of 1000 and the last acknowledgement at 3073, the next is due at 4073; one message covers
    // all bytes since the last.
    reply(ControlMessages::acknowledgement(quint32(m_bytesReceived)));
}

// Returns true after a failure too, so that a malformed control message is never handed up.
bool Session::handleControl(const Message &message)
{
    if (message.streamId != 0 && message.type >= MessageType::SetChunkSize
        && message.type <= MessageType::SetPeerBandwidth && message.type != MessageType::UserControl)
        return false;       // protocol control belongs on stream 0; anything else is the app's
    switch (message.type) {
    case MessageType::SetChunkSize: {
        const auto size = ControlMessages::readU32Body(message);
        if (!size || *size == 0 || *size > 0x7fffffff) {
            fail(QStringLiteral("bad chunk size"));
            return true;
        }
        m_reader.setChunkSize(*size);
        return true;
    }
    case MessageType::Abort: {
        if (const auto csid = ControlMessages::readU32Body(message))
            m_reader.abort(*csid);
        return true;
    }
    case MessageType::Acknowledgement:
        if (const auto sequence = ControlMessages::readU32Body(message))
            m_peerAcked = *sequence;
        return true;
    case MessageType::WindowAckSize: {
        const auto size = ControlMessages::readU32Body(message);
        if (!size) {
            fail(QStringLiteral("bad window acknowledgement size"));
            return true;
        }
        m_peerWindow = *size;
        return true;
    }
    case MessageType::SetPeerBandwidth: {
        const auto size = ControlMessages::readU32Body(message);
        if (!size || message.payload.size() < 5) {
            fail(QStringLiteral("bad peer bandwidth"));
            return true;
        }
        // The peer limits our output: it expects to be acknowledged within this window, so
        // we announce the limit in effect as our window when it differs from what we told it
        // last. Hard sets the limit, Soft lowers it only, and Dynamic counts as Hard after a
        // Hard limit and is ignored otherwise.
        quint8 limitType = quint8(message.payload.at(4));
        // Dynamic is turned into Hard or dropped here, so `m_peerLimitType` only ever stores Hard
        // or Soft.
        if (limitType == BandwidthLimit::Dynamic) {
            if (m_peerLimitType != BandwidthLimit::Hard)
                return true;
            limitType = BandwidthLimit::Hard;
        }
        quint32 limit = *size;
        // With a limit of 1000 in effect, Soft 5000 keeps 1000 and Soft 600 lowers it to 600. The
        // first limit is taken as it is. Once Soft has been applied, a later Dynamic is ignored.
        if (limitType == BandwidthLimit::Soft && m_peerLimit != 0)
            limit = qMin(limit, m_peerLimit);
        else if (limitType != BandwidthLimit::Soft && limitType != BandwidthLimit::Hard)
            return true;        // an unknown type says nothing we can apply
        m_peerLimit = limit;
        m_peerLimitType = limitType;
        if (limit != m_announcedWindow) {
            m_announcedWindow = limit;
            reply(ControlMessages::windowAckSize(limit));
        }
        return true;
    }
    case MessageType::UserControl: {
        const auto event = ControlMessages::readUserControl(message);
        if (!event) {
            fail(QStringLiteral("bad user control event"));
            return true;
        }
        if (event->event == UserControlEvent::PingRequest) {
            reply(ControlMessages::userControl({UserControlEvent::PingResponse, event->value, 0}));
            return true;
        }
        // Ping answers need no action and stop here; other events go up to the owner.
        return event->event == UserControlEvent::PingResponse;
    }
    default:
        return false;
    }
}

bool Session::send(const Message &message)
{
    // The length is checked before queueing because `openChunkStreams` does not look at the result
    // when it sends the waiting messages.
    if (m_state == State::Failed || message.payload.size() > ChunkWriter::MaxPayload)
        return false;
    if (m_state == State::Handshaking) {
        m_waiting.append(message);
        return true;
    }
    return m_writer.write(message, m_outgoing);
}

void Session::setOutChunkSize(quint32 size)
{
    if (size == 0 || size > 0x7fffffff)
        return;
    if (m_state != State::Open) {
        m_options.outChunkSize = size;
        return;
    }
    // The announcement is written before the writer switches, so the peer learns the new size
    // ahead of the first chunk cut to it.
    m_writer.write(ControlMessages::setChunkSize(size), m_outgoing);
    m_writer.setChunkSize(size);
}

void Session::announceWindow(quint32 size, quint8 limitType)
{
    // Remembered so that a peer limit of the same size does not trigger a second announcement from
    // `handleControl`.
    m_announcedWindow = size;
    send(ControlMessages::windowAckSize(size));
    send(ControlMessages::setPeerBandwidth(size, limitType));
}

void Session::reply(const Message &message)
{
    if (!m_options.ownerSendsReplies) {
        m_writer.write(message, m_outgoing);
        return;
    }
    // A newer reply takes the slot of the older one, so the order of kinds stays that of their
    // first arrival. Three pings before a take leave one 6-byte answer and 12 replaced bytes.
    for (Message &waiting : m_replies) {
        if (ControlMessages::sameKind(waiting, message)) {
            m_replacedReplyBytes += waiting.payload.size();
            waiting = message;
            return;
        }
    }
    m_replies.append(message);
}

QList<Message> Session::takeReplies(qint64 *replacedBytes)
{
    // The count is reset even when the caller passes no pointer for it.
    const qint64 replaced = std::exchange(m_replacedReplyBytes, 0);
    if (replacedBytes)
        *replacedBytes = replaced;
    return std::exchange(m_replies, {});
}

QByteArray Session::takeOutgoing()
{
    QByteArray out;
    out.swap(m_outgoing);
    return out;
}

} // namespace platform::rtmp
