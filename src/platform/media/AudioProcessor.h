#pragma once

#include "platform/media/AudioProcessing.h"

#include <QByteArray>

struct SpeexPreprocessState_;
struct SpeexEchoState_;

namespace platform::media {

// A microphone's processing on speexdsp: gain, the preprocessor's noise suppression,
// automatic gain control and voice activity, the echo canceller, the activity level 0..100 and
// the silence gate (nothing is sent once the level stayed under the silence level for the
// silence time-out). Works in 20 ms frames on the capture thread.
class AudioProcessor
{
public:
    AudioProcessor();
    ~AudioProcessor();
    AudioProcessor(const AudioProcessor &) = delete;
    AudioProcessor &operator=(const AudioProcessor &) = delete;

    void configure(int sampleRate, const AudioProcessing &settings);
    // Processes 16-bit mono samples; returns what is to be sent (nothing while silent).
    QByteArray process(const QByteArray &pcm);
    // What the loudspeaker played, for the echo canceller (16-bit mono at the same rate).
    void playback(const QByteArray &pcm);
    // How late the loudspeaker plays what it is given: the canceller's tail covers it on top of
    // the echo path, so that an error in where the played sound is placed still falls inside.
    void setPlaybackLatency(int ms);
    int echoTailMs() const { return m_settings.echoPathMs + m_playbackLatencyMs; }
    static constexpr int kLatencyStepMs = 20;

    int sampleRate() const { return m_rate; }
    int activityLevel() const { return m_level; }
    bool silent() const { return m_silent; }

    // The activity level of a block: its loudness from -60 dBFS (0) to full scale (100).
    static int levelOf(const qint16 *samples, int count);

private:
    void release();
    QByteArray processFrame(qint16 *frame);

    int m_rate = 16000;
    int m_frameSamples = 320;
    AudioProcessing m_settings;
    SpeexPreprocessState_ *m_preprocess = nullptr;
    SpeexEchoState_ *m_echo = nullptr;
    QByteArray m_pending;
    QByteArray m_playback;
    int m_level = 0;
    int m_quietMs = 0;
    int m_playbackLatencyMs = 0;
    bool m_silent = false;
};

} // namespace platform::media
