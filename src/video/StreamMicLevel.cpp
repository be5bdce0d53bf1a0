#include "video/StreamMicLevel.h"

#include "platform/net/NetStream.h"
#include "video/StreamName.h"

StreamMicLevel::StreamMicLevel(QObject *parent) : QObject(parent)
{
    connect(&m_silence, &platform::device::Timer::timeout, this, [this] {
        m_silent = true;
        show();
    });
}

void StreamMicLevel::watch(platform::net::NetStream *stream)
{
    disconnect(m_soundConnection);
    m_stream = stream;
    if (stream)
        m_soundConnection = connect(stream, &platform::net::NetStream::audioReceived, this, &StreamMicLevel::soundArrived);
    // Her sound has as long to come on a new stream as between two of its packets.
    m_silence.start();
}

void StreamMicLevel::report(const platform::Value &message)
{
    m_reported = StreamName::levelFrom(message, m_reported);
    show();
}

void StreamMicLevel::soundArrived()
{
    // Restarting the timer on every packet moves its due time only: no wake-up while she is heard.
    m_silence.start();
    if (m_silent) {
        m_silent = false;
        show();
    }
}

void StreamMicLevel::show()
{
    const bool soundTaken = !m_stream || m_stream->receivesAudio();
    const int level = m_silent && soundTaken ? 0 : m_reported;
    if (level == m_shown)
        return;
    m_shown = level;
    Q_EMIT levelChanged();
}
