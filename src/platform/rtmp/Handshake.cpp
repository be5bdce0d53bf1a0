#include "platform/rtmp/Handshake.h"

#include "platform/rtmp/ByteOrder.h"

#include <random>

namespace platform::rtmp {

Handshake::Handshake(Role role, quint32 seed, quint32 timeMs)
    : m_role(role), m_seed(seed), m_timeMs(timeMs)
{
    m_ownPacket = ownPacket();
}

QByteArray Handshake::ownPacket() const
{
    QByteArray packet;
    packet.reserve(PacketSize);
    appendU32(packet, m_timeMs);
    appendU32(packet, 0);       // zero: the plain scheme, no digest
    std::mt19937 random(m_seed);
    while (packet.size() < PacketSize)
        packet.append(char(random() & 0xff));
    return packet;
}

QByteArray Handshake::start()
{
    if (m_role != Role::Client)
        return {};
    QByteArray out;
    out.append(Version);
    out.append(m_ownPacket);
    return out;
}

void Handshake::fail(const QString &why)
{
    m_state = State::Failed;
    m_error = why;
}

qsizetype Handshake::feed(const char *data, qsizetype size, QByteArray &out)
{
    qsizetype used = 0;
    while (m_state == State::InProgress && used < size) {
        // Stage 0 collects the version byte and the peer's packet; stage 1 the echo of ours.
        const qsizetype wanted = (m_stage == 0 ? 1 + PacketSize : PacketSize) - m_pending.size();
        const qsizetype take = qMin(wanted, size - used);
        m_pending.append(data + used, take);
        used += take;
        if (m_stage == 0 && m_pending.at(0) != Version) {
            fail(QStringLiteral("unsupported RTMP version %1").arg(int(uchar(m_pending.at(0)))));
            break;
        }
        if (take < wanted)
            break;
        if (m_stage == 0) {
            m_peerPacket = m_pending.mid(1);
            m_pending.clear();
            if (m_role == Role::Server) {
                out.append(Version);
                out.append(m_ownPacket);
                out.append(m_peerPacket);       // S2 echoes C1
            } else {
                out.append(m_peerPacket);       // C2 echoes S1
            }
            m_stage = 1;
        } else {
            // The echo of our packet is not checked: servers differ in what they put into it,
            // and nothing depends on it in the plain scheme.
            m_pending.clear();
            m_state = State::Done;
        }
    }
    return used;
}

} // namespace platform::rtmp
