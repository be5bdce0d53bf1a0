#pragma once

#include "platform/rtmp/ChunkReader.h"
#include "platform/rtmp/ChunkWriter.h"
#include "platform/rtmp/ControlMessages.h"
#include "platform/rtmp/Handshake.h"

#include <QList>

namespace platform::rtmp {

// One side of an RTMP connection without any I/O: bytes from the peer go in through `receive`,
// bytes for the peer come out of `takeOutgoing`, and the messages the layer above must handle
// come out of `takeMessage`. The session does the handshake and the protocol's own upkeep:
// chunk sizes both ways, Abort, the acknowledgement window (it acknowledges when the bytes
// received pass the peer's window), Set Peer Bandwidth and ping answers. User control events
// other than pings go up as messages of type 4, as do all media, data, command and
// shared-object messages.
//
// The upkeep's replies (acknowledgements, the window it announces, ping answers) go into the
// outgoing bytes, or, with `Options::ownerSendsReplies`, wait in `takeReplies` for an owner
// that bounds what it writes. Waiting replies are kept once per kind, the latest: a peer that
// sends a flood of pings in one read gets one answer.
//
// A protocol error (bad handshake, bad chunk, a control message out of range) puts the session
// into the failed state; it then ignores input and the owner closes the connection.
class Session
{
public:
    enum class Role { Client, Server };
    enum class State { Handshaking, Open, Failed };

    struct Options
    {
        quint32 outChunkSize = 4096;        // announced to the peer once the handshake is done
        quint32 windowAckSize = 2500000;    // announced by `announceWindow`
        quint32 handshakeSeed = 0;
        quint32 handshakeTimeMs = 0;
        bool ownerSendsReplies = false;
        Limits limits{};
    };

    Session(Role role, Options options);

    // Client: queues C0+C1. Server: nothing to do.
    void start();
    void receive(const char *data, qsizetype size);
    void receive(const QByteArray &data) { receive(data.constData(), data.size()); }
    std::optional<Message> takeMessage();
    QByteArray takeOutgoing();
    bool hasOutgoing() const { return !m_outgoing.isEmpty(); }
    // The protocol replies due (with `ownerSendsReplies`), oldest kind first; `replacedBytes`
    // gets the payload bytes of the replies they took the place of since the last take.
    QList<Message> takeReplies(qint64 *replacedBytes = nullptr);
    bool hasReplies() const { return !m_replies.isEmpty(); }

    // Queues a message; messages sent before the handshake is done wait for it. False, with
    // nothing queued, when the session has failed or the payload is too long to frame.
    bool send(const Message &message);
    // Changes our chunk size and tells the peer.
    void setOutChunkSize(quint32 size);
    // Tells the peer how often we acknowledge and which window it should use for us
    // (Window Acknowledgement Size and Set Peer Bandwidth), as servers do after the handshake.
    void announceWindow(quint32 size, quint8 limitType = BandwidthLimit::Dynamic);

    State state() const { return m_state; }
    bool isOpen() const { return m_state == State::Open; }
    bool hasFailed() const { return m_state == State::Failed; }
    QString error() const { return m_error; }

    quint32 inChunkSize() const { return m_reader.chunkSize(); }
    quint32 outChunkSize() const { return m_writer.chunkSize(); }
    quint32 peerWindowAckSize() const { return m_peerWindow; }
    quint64 bytesReceived() const { return m_bytesReceived; }
    // Whole messages received, the protocol's own (pings, acknowledgements) included.
    quint64 messagesReceived() const { return m_messagesReceived; }
    // Whether bytes of a message not yet whole are held (a chunk or a message cut short).
    bool isMidMessage() const { return m_reader.buffered() > 0 || m_reader.isAssembling(); }
    // Bytes received and not parsed yet.
    qsizetype unparsedBytes() const { return m_reader.buffered(); }
    quint64 lastAcknowledgedPeerBytes() const { return m_peerAcked; }

private:
    void fail(const QString &why);
    void openChunkStreams();
    // Handles a protocol control message; false for messages the layer above gets.
    bool handleControl(const Message &message);
    void acknowledgeIfDue();
    void reply(const Message &message);

    Role m_role;
    Options m_options;
    State m_state = State::Handshaking;
    QString m_error;
    Handshake m_handshake;
    ChunkReader m_reader;
    ChunkWriter m_writer;
    QByteArray m_outgoing;
    QList<Message> m_waiting;           // sent before the handshake was done
    QList<Message> m_replies;           // protocol replies for the owner, one per kind
    qint64 m_replacedReplyBytes = 0;
    quint64 m_bytesReceived = 0;
    quint64 m_messagesReceived = 0;
    quint64 m_lastAckAt = 0;            // bytes received when we last acknowledged
    quint32 m_peerWindow = 0;           // the peer's Window Acknowledgement Size (0: none yet)
    quint32 m_announcedWindow = 0;      // the window we told the peer
    quint32 m_peerLimit = 0;            // the output limit the peer set (0: none yet)
    quint8 m_peerLimitType = 0xff;      // the limit type last applied (none yet)
    quint64 m_peerAcked = 0;            // the sequence number of the peer's last acknowledgement
};

} // namespace platform::rtmp
