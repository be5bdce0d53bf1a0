#pragma once

#include <QByteArray>
#include <QString>

namespace platform::rtmp {

// The plain RTMP handshake (version 3, no digest): the client sends C0+C1, the server answers
// S0+S1+S2, the client finishes with C2. S2 and C2 echo the peer's first packet. Servers of the
// usual kinds accept this form when C1 carries zeros where a digest scheme would put its version.
class Handshake
{
public:
    enum class Role { Client, Server };
    enum class State { InProgress, Done, Failed };
    static constexpr int PacketSize = 1536;
    static constexpr char Version = 3;

    // `seed` fills the random part of our packet (tests fix it for golden bytes); `timeMs` is
    // our epoch field.
    Handshake(Role role, quint32 seed, quint32 timeMs = 0);

    // The bytes the client sends first (C0+C1); empty on the server side.
    QByteArray start();
    // Consumes handshake bytes from the front of `data` and returns how many it took; what this
    // side must send in answer is appended to `out`. Bytes after the handshake are not taken.
    qsizetype feed(const char *data, qsizetype size, QByteArray &out);

    State state() const { return m_state; }
    QString error() const { return m_error; }
    // The peer's first packet (C1 or S1), for tests and diagnostics.
    QByteArray peerPacket() const { return m_peerPacket; }

private:
    QByteArray ownPacket() const;
    void fail(const QString &why);

    Role m_role;
    quint32 m_seed;
    quint32 m_timeMs;
    State m_state = State::InProgress;
    QString m_error;
    QByteArray m_pending;       // bytes of the packet being collected
    QByteArray m_ownPacket;     // our C1 or S1
    QByteArray m_peerPacket;
    int m_stage = 0;            // 0: waiting for version+packet, 1: waiting for the echo
};

} // namespace platform::rtmp
