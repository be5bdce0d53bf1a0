/*
 * Treats microphone sound in 20 ms frames with speexdsp. configure() builds the library's states
 * for one rate and empties both queues; process() cuts its input into frames, and processFrame()
 * applies gain, measures the level, cancels echo, runs the preprocessor and decides whether the
 * frame is sent. playback() queues the loudspeaker's sound, of which the canceller uses one frame
 * per microphone frame.
 */
#include "platform/media/AudioProcessor.h"

#include <speex/speex_echo.h>
#include <speex/speex_preprocess.h>

#include <algorithm>
#include <cmath>

namespace platform::media {

AudioProcessor::AudioProcessor() = default;

AudioProcessor::~AudioProcessor()
{
    release();
}

// The preprocessor goes first because it holds a pointer to the echo state. Clearing both pointers
// lets the destructor and configure() call this in any state.
void AudioProcessor::release()
{
    if (m_preprocess)
        speex_preprocess_state_destroy(m_preprocess);
    if (m_echo)
        speex_echo_state_destroy(m_echo);
    m_preprocess = nullptr;
    m_echo = nullptr;
}

void AudioProcessor::setPlaybackLatency(int ms)
{
    // The canceller starts over with a new tail, so small changes are let be.
    if (std::abs(ms - m_playbackLatencyMs) <= kLatencyStepMs)
        return;
    // Without echo suppression the value is only stored, and the next configure() that switches
    // suppression on uses it.
    m_playbackLatencyMs = std::clamp(ms, 0, 1000);
    if (m_settings.echoSuppression)
        configure(m_rate, m_settings);
}

void AudioProcessor::configure(int sampleRate, const AudioProcessing &settings)
{
    release();
    m_rate = sampleRate > 0 ? sampleRate : 16000;
    // 20 ms of samples: 320 at 16 kHz, 160 at 8 kHz.
    m_frameSamples = m_rate / 50;
    m_settings = settings;
    m_pending.clear();
    m_playback.clear();
    m_quietMs = 0;
    m_silent = false;
    if (settings.echoSuppression) {
        const int tailMs = std::max(1, settings.echoPathMs) + m_playbackLatencyMs;
        // The tail is in samples and at least one frame long. An echo path of 128 ms and a latency
        // of 200 ms at 16 kHz give 16000 * 328 / 1000 = 5248.
        const int tail = std::max(m_frameSamples, m_rate * tailMs / 1000);
        m_echo = speex_echo_state_init(m_frameSamples, tail);
        int rate = m_rate;
        speex_echo_ctl(m_echo, SPEEX_ECHO_SET_SAMPLING_RATE, &rate);
    }
    m_preprocess = speex_preprocess_state_init(m_frameSamples, m_rate);
    int on = settings.noiseSuppressionDb < 0 ? 1 : 0;
    speex_preprocess_ctl(m_preprocess, SPEEX_PREPROCESS_SET_DENOISE, &on);
    if (on) {
        int level = settings.noiseSuppressionDb;
        speex_preprocess_ctl(m_preprocess, SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &level);
    }
    int agc = settings.autoGain ? 1 : 0;
    speex_preprocess_ctl(m_preprocess, SPEEX_PREPROCESS_SET_AGC, &agc);
    // speexdsp's voice-activity switch stays off: it changes only the value the preprocessor
    // returns, which the silence gate does not use (it reads the level), and setting it makes
    // the library print a warning on standard error at every set-up.
    if (m_echo) {
        // With the echo state attached, the preprocessor can also reduce the echo that the
        // canceller leaves behind.
        speex_preprocess_ctl(m_preprocess, SPEEX_PREPROCESS_SET_ECHO_STATE, m_echo);
        // Residual echo is suppressed hard only with non-linear processing.
        int residual = settings.nonLinearProcessing ? -40 : -15;
        speex_preprocess_ctl(m_preprocess, SPEEX_PREPROCESS_SET_ECHO_SUPPRESS, &residual);
    }
}

int AudioProcessor::levelOf(const qint16 *samples, int count)
{
    if (count <= 0)
        return 0;
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    const double rms = std::sqrt(sum / count) / 32768.0;
    // Digital silence returns here, since the logarithm of 0 is minus infinity.
    if (rms <= 0)
        return 0;
    const double db = 20 * std::log10(rms);
    // Maps -60..0 dB to 0..100: -30 dB gives 50, and an RMS of half scale, about -6 dB, gives 90.
    return std::clamp(int(std::lround((db + 60) * 100 / 60)), 0, 100);
}

void AudioProcessor::playback(const QByteArray &pcm)
{
    // Without a canceller nothing would take sound from the queue.
    if (!m_echo)
        return;
    m_playback.append(pcm);
    const qsizetype frameBytes = qsizetype(m_frameSamples) * 2;
    // Keep at most a quarter of a second of reference.
    if (m_playback.size() > frameBytes * 12)
        m_playback.remove(0, m_playback.size() - frameBytes * 12);
}

QByteArray AudioProcessor::process(const QByteArray &pcm)
{
    // A first call without configure() sets up the current rate and settings, 16 kHz and the
    // defaults at the start.
    if (!m_preprocess)
        configure(m_rate, m_settings);
    m_pending.append(pcm);
    const qsizetype frameBytes = qsizetype(m_frameSamples) * 2;
    QByteArray out;
    while (m_pending.size() >= frameBytes) {
        // The frame is a copy of its own, because processFrame() applies the gain in place.
        QByteArray frame = m_pending.left(frameBytes);
        m_pending.remove(0, frameBytes);
        out.append(processFrame(reinterpret_cast<qint16 *>(frame.data())));
    }
    return out;
}

QByteArray AudioProcessor::processFrame(qint16 *frame)
{
    const double factor = std::clamp(m_settings.gain, 0, 100) / 50.0;
    // Gain 75 gives a factor of 1.5, and 0 mutes. Results are held within 16 bits, as a wrapped
    // sample would be heard as a loud click.
    if (factor != 1.0)
        for (int i = 0; i < m_frameSamples; ++i)
            frame[i] = qint16(std::clamp(std::lround(frame[i] * factor), -32768L, 32767L));
    // Measured after the gain but before echo and noise are removed, so a gain change also shifts
    // what the silence gate sees.
    m_level = levelOf(frame, m_frameSamples);
    QByteArray cleaned(qsizetype(m_frameSamples) * 2, Qt::Uninitialized);
    auto *target = reinterpret_cast<qint16 *>(cleaned.data());
    const qsizetype frameBytes = qsizetype(m_frameSamples) * 2;
    // The canceller needs a whole frame of reference; with less queued, the microphone frame
    // passes through unchanged.
    if (m_echo && m_playback.size() >= frameBytes) {
        speex_echo_cancellation(m_echo, frame, reinterpret_cast<const qint16 *>(m_playback.constData()), target);
        m_playback.remove(0, frameBytes);
    } else {
        std::copy_n(frame, m_frameSamples, target);
    }
    // Runs on silent frames too, so the noise estimate keeps adapting while nothing is sent.
    speex_preprocess_run(m_preprocess, target);

    const int frameMs = 20;
    // With a time-out of 2000 ms, the 100th quiet frame in a row is the first held back. A single
    // frame at or above the level opens the gate again, and that frame is sent.
    if (m_settings.silenceLevel > 0 && m_level < m_settings.silenceLevel) {
        // The cap keeps the counter from overflowing in a long silence.
        m_quietMs = std::min(m_quietMs + frameMs, 1 << 30);
        if (m_quietMs >= m_settings.silenceTimeoutMs)
            m_silent = true;
    } else {
        m_quietMs = 0;
        m_silent = false;
    }
    return m_silent ? QByteArray() : cleaned;
}

} // namespace platform::media
