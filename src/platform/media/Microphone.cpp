/*
 * Passes captured samples through the processor and runs the source while somebody holds the
 * microphone. The setters here store a value, limited where it has a range, and end in `apply`,
 * which reconfigures the processor or, when the sample rate changed during capture, restarts the
 * source. Captured blocks are processed under the mutex that `configureProcessor` also takes, then
 * leave as a signal. Starts and stops are posted to the source as queued calls.
 */
#include "platform/media/Microphone.h"

#include "platform/media/AudioProcessor.h"
#include "platform/media/AudioSource.h"
#include "platform/media/MediaThreads.h"
#include "platform/media/PlaybackMix.h"

#include <algorithm>

namespace platform::media {

Microphone::Microphone(const QString &name, int index, bool enhanced, AudioSource *source, QObject *parent)
    : QObject(parent), m_name(name), m_index(index), m_enhanced(enhanced), m_source(source),
      m_processor(std::make_shared<AudioProcessor>())
{
    if (!source)
        return;
    // Runs on the capture thread: the processor and the level are shared under the mutex.
    m_connection = connect(source, &AudioSource::samplesCaptured, source,
            [this, mutex = m_mutex, processor = m_processor](const QByteArray &pcm, qint64 capturedMs) {
                QByteArray out;
                {
                    QMutexLocker lock(mutex.get());
                    // The echo canceller's reference: what the loudspeaker played meanwhile.
                    processor->setPlaybackLatency(PlaybackMix::instance().sinkLatencyMs());
                    // Samples are 16-bit, so a block of 320 bytes takes 160 samples from the mix.
                    processor->playback(PlaybackMix::instance().take(processor->sampleRate(), int(pcm.size() / 2)));
                    out = processor->process(pcm);
                    m_level = processor->activityLevel();
                }
                // Emitted after the lock is released, so a slow receiver does not hold up a setter
                // waiting for the mutex.
                if (!out.isEmpty())
                    Q_EMIT samplesProcessed(out, capturedMs);
            });
}

Microphone::~Microphone()
{
    if (m_users > 0)
        PlaybackMix::instance().removeListener();
    // The slot uses `this`, so it is disconnected and the source drained before the members go.
    if (m_source) {
        disconnect(m_connection);
        MediaThreads::drain(m_source);
        if (m_users > 0)
            QMetaObject::invokeMethod(m_source, &AudioSource::stop, Qt::QueuedConnection);
    }
    MediaThreads::dispose(m_source);
}

bool Microphone::muted() const
{
    // A source that was never given, or is already destroyed, counts as muted.
    return !m_source || m_source->refused();
}

void Microphone::setCodec(AudioCodec codec)
{
    if (m_encoder.codec == codec)
        return;
    m_encoder.codec = codec;
    apply();
}

void Microphone::setRate(int kHz)
{
    if (m_encoder.rateKHz == kHz)
        return;
    m_encoder.rateKHz = kHz;
    apply();
}

void Microphone::setEncodeQuality(int quality)
{
    m_encoder.speexQuality = std::clamp(quality, 0, 10);
    apply();
}

void Microphone::setFramesPerPacket(int frames)
{
    m_encoder.framesPerPacket = std::clamp(frames, 1, 8);
    apply();
}

void Microphone::setNoiseSuppressionLevel(int db)
{
    // Zero or negative only: -30 is kept, 10 becomes 0.
    m_processing.noiseSuppressionDb = std::min(0, db);
    apply();
}

void Microphone::setSilenceLevel(int level, int timeoutMs)
{
    m_processing.silenceLevel = std::clamp(level, 0, 100);
    m_processing.silenceTimeoutMs = std::max(0, timeoutMs);
    apply();
}

void Microphone::setGain(int gain)
{
    m_processing.gain = std::clamp(gain, 0, 100);
    apply();
}

void Microphone::setUseEchoSuppression(bool on)
{
    m_processing.echoSuppression = on;
    apply();
}

void Microphone::setEnhancedOptions(const EnhancedOptions &options)
{
    m_options = options;
    m_processing.autoGain = options.autoGain;
    m_processing.echoPathMs = options.echoPath;
    m_processing.nonLinearProcessing = options.nonLinearProcessing;
    apply();
}

void Microphone::apply()
{
    // Gain or silence changes leave the rate alone and only reconfigure. A new rate while held
    // needs the source started again, and `startCapture` configures the processor itself.
    if (m_users > 0 && sampleRate() != m_capturingRate)
        startCapture();
    else
        configureProcessor();
    Q_EMIT settingsChanged();
}

void Microphone::configureProcessor()
{
    QMutexLocker lock(m_mutex.get());
    m_processor->configure(sampleRate(), m_processing);
}

void Microphone::startCapture()
{
    configureProcessor();
    if (!m_source)
        return;
    const int rate = m_capturingRate = sampleRate();
    QPointer<AudioSource> source = m_source;
    // The rate is copied, so the queued call reads no member that a setter may change meanwhile.
    QMetaObject::invokeMethod(m_source, [source, rate] {
        if (source)
            source->start(rate);
    }, Qt::QueuedConnection);
}

void Microphone::acquire()
{
    if (m_users++ == 0) {
        PlaybackMix::instance().addListener();
        startCapture();
    }
}

void Microphone::release()
{
    // A surplus release is ignored: a count of -1 would keep the next `acquire` from starting
    // capture.
    if (m_users == 0)
        return;
    if (--m_users > 0)
        return;
    PlaybackMix::instance().removeListener();
    if (m_source)
        QMetaObject::invokeMethod(m_source, &AudioSource::stop, Qt::QueuedConnection);
}

} // namespace platform::media
