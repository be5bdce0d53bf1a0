#include "platform/media/QtAudioSource.h"

#include "platform/media/MediaClock.h"

#include <QAudioSource>

namespace platform::media {

QtAudioSource::QtAudioSource(const QAudioDevice &device, QObject *parent) : AudioSource(parent), m_device(device) {}

QtAudioSource::~QtAudioSource()
{
    stop();
}

void QtAudioSource::start(int sampleRate)
{
    stop();
    m_rate = sampleRate > 0 ? sampleRate : 16000;
    QAudioFormat format;
    format.setSampleRate(m_rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_source = new QAudioSource(m_device, format, this);
    m_io = m_source->start();
    m_made = 0;
    m_startMs = MediaClock::nowMs();
    if (!m_io)
        return;
    connect(m_io, &QIODevice::readyRead, this, [this] {
        QByteArray pcm = m_io->readAll();
        pcm.truncate(pcm.size() & ~qsizetype(1));
        if (pcm.isEmpty())
            return;
        Q_EMIT samplesCaptured(pcm, m_startMs + m_made * 1000 / m_rate);
        m_made += pcm.size() / 2;
    });
}

void QtAudioSource::stop()
{
    if (m_source) {
        m_source->stop();
        delete m_source;
        m_source = nullptr;
        m_io = nullptr;
    }
}

} // namespace platform::media
