/*
 * Plays PCM through a Qt sink that is opened at the first write(). Each block is counted, given to
 * PlaybackMix and queued in m_pending, from which flush() feeds the sink as far as it has room;
 * the timer repeats this while anything is left. If there is no usable device, m_drain gets the
 * duration of the sound instead, and queuedMs() is answered from it.
 */
#include "platform/media/AudioOutput.h"

#include "platform/media/AudioDecoder.h"
#include "platform/media/MediaClock.h"
#include "platform/media/PlaybackMix.h"

#include <QAudioSink>
#include <QMediaDevices>

namespace platform::media {

namespace {

constexpr int kBytesPerFrame = AudioDecoder::kOutputChannels * 2;
// At most this much sound waits for the sink; older sound is dropped.
constexpr int kMaxPendingBytes = AudioDecoder::kOutputRate * kBytesPerFrame;
// How often sound waiting for the sink is handed on: well within the sink's own 200 ms.
constexpr int kFlushMs = 20;

} // namespace

AudioOutput::AudioOutput(QObject *parent) : QObject(parent), m_flushTimer(this)
{
    m_flushTimer.setInterval(kFlushMs);
    connect(&m_flushTimer, &QTimer::timeout, this, &AudioOutput::flush);
}

AudioOutput::~AudioOutput()
{
    // write() gave the mix this pointer, so it is withdrawn before the object goes.
    PlaybackMix::instance().remove(this);
    if (m_sink)
        m_sink->stop();
}

void AudioOutput::open()
{
    // Set before the device checks, so a missing device or an unsupported format is not probed
    // again at every write.
    m_opened = true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(AudioDecoder::kOutputRate);
    format.setChannelCount(AudioDecoder::kOutputChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;
    m_sink = new QAudioSink(device, format, this);
    m_sink->setBufferSize(AudioDecoder::kOutputRate * kBytesPerFrame / 5);   // 200 ms
    m_sink->setVolume(float(m_volume));
    m_io = m_sink->start();
}

void AudioOutput::write(const QByteArray &pcm)
{
    if (!m_opened)
        open();
    // Counted before the queue is cut to its limit, so frames dropped there are included.
    m_framesWritten += pcm.size() / kBytesPerFrame;
    // The microphones' echo cancellers hear what is played, at the volume it is played, when
    // the sink plays it: after what it still holds.
    PlaybackMix::instance().add(this, pcm, AudioDecoder::kOutputRate, AudioDecoder::kOutputChannels, m_volume,
                                queuedMs());
    if (!m_io) {
        // The length is in microseconds: 4410 frames at 44100 Hz are 100000.
        m_drain.add(MediaClock::nowMs(), qint64(pcm.size() / kBytesPerFrame) * 1000000 / AudioDecoder::kOutputRate);
        return;
    }
    m_pending.append(pcm);
    if (m_pending.size() > kMaxPendingBytes)
        m_pending.remove(0, m_pending.size() - kMaxPendingBytes);
    flush();
}

void AudioOutput::flush()
{
    if (!m_io || !m_sink)
        return;
    const qsizetype room = m_sink->bytesFree();
    // Rounded down to whole stereo frames: with 1001 bytes free, 1000 are written. A split frame
    // would put the channels out of step.
    const qsizetype count = std::min(room, m_pending.size()) / kBytesPerFrame * kBytesPerFrame;
    if (count > 0) {
        const qint64 written = m_io->write(m_pending.constData(), count);
        // On an error nothing is removed, and the timer tries the same bytes again.
        if (written > 0)
            m_pending.remove(0, written);
    }
    if (m_pending.isEmpty())
        m_flushTimer.stop();
    else if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void AudioOutput::setVolume(double volume)
{
    m_volume = std::clamp(volume, 0.0, 1.0);
    if (m_sink)
        m_sink->setVolume(float(m_volume));
}

void AudioOutput::setPaused(bool paused)
{
    m_drain.setPaused(MediaClock::nowMs(), paused);
    if (!m_sink)
        return;
    if (paused)
        m_sink->suspend();
    else
        m_sink->resume();
}

void AudioOutput::clear()
{
    // Only sound still waiting here is dropped; what the sink already holds plays on.
    m_pending.clear();
    m_flushTimer.stop();
    m_drain.clear(MediaClock::nowMs());
}

int AudioOutput::queuedMs() const
{
    if (!m_sink)
        return int(m_drain.queuedMs(MediaClock::nowMs()));
    // Sound in the sink plus sound waiting here: a 35280-byte buffer with 17640 free and 8820
    // pending gives 26460 bytes, or 150 ms.
    const qsizetype queued = m_sink->bufferSize() - m_sink->bytesFree() + m_pending.size();
    return int(queued * 1000 / (AudioDecoder::kOutputRate * kBytesPerFrame));
}

int AudioOutput::nominalLatencyMs() const
{
    // The length of the sink's full buffer, whatever it holds at the moment.
    return m_sink ? int(qint64(m_sink->bufferSize()) * 1000 / (AudioDecoder::kOutputRate * kBytesPerFrame)) : 0;
}

} // namespace platform::media
