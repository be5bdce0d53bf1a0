#include "platform/media/QtAudioSource.h"

#include "platform/media/MediaClock.h"

#include <QAudioSource>

namespace platform::media {

namespace {

constexpr qint64 kMaxLagMs = 100;

} // namespace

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
    // A microphone that is missing, held by another program or fails gives no sound.
    connect(m_source, &QAudioSource::stateChanged, this, [this] {
        if (m_source && (m_source->error() == QAudio::OpenError || m_source->error() == QAudio::FatalError))
            markUnavailable();
    });
    m_io = m_device.isNull() ? nullptr : m_source->start();
    m_made = 0;
    m_startMs = MediaClock::nowMs();
    if (!m_io || m_source->error() == QAudio::OpenError || m_source->error() == QAudio::FatalError) {
        markUnavailable();
        return;
    }
    connect(m_io, &QIODevice::readyRead, this, [this] {
        QByteArray pcm = m_io->readAll();
        pcm.truncate(pcm.size() & ~qsizetype(1));
        if (pcm.isEmpty())
            return;
        // Sound is stamped by its sample count, which is smooth, but on the media clock that
        // stamps the pictures: a sound card whose rate is off drifts away from that clock, and
        // the count is moved back onto it. The block's first sample was taken no later than its
        // length before now (delivery only adds delay), so a count ahead of that is wrong at
        // once; one behind by more than delivery delays explain has drifted.
        const qint64 samples = pcm.size() / 2;
        const qint64 counted = m_startMs + m_made * 1000 / m_rate;
        const qint64 latest = MediaClock::nowMs() - samples * 1000 / m_rate;
        if (counted > latest || counted < latest - kMaxLagMs)
            m_startMs += latest - counted;
        Q_EMIT samplesCaptured(pcm, m_startMs + m_made * 1000 / m_rate);
        m_made += samples;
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
