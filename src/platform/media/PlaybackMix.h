#pragma once

#include <QByteArray>
#include <QMutex>
#include <QVector>

#include <atomic>

namespace platform::media {

// What the loudspeaker plays, for the microphones' echo cancellers: every played stream's
// output adds its sound (at its volume) into one mono mix, and a capturing microphone takes from
// it as much as it captured, at its own rate, as the echo reference. Nothing is kept while no
// microphone listens. Outputs and microphones call it from their own media threads.
class PlaybackMix
{
public:
    static PlaybackMix &instance();

    // An output (any stable address) adds 16-bit interleaved sound at `rate` with `channels`,
    // which its sink plays `delayMs` from now: the sound joins the mix that much later, when it
    // is heard. Sound added while earlier sound of the output is still ahead follows it.
    void add(const void *output, const QByteArray &pcm, int rate, int channels, double volume, int delayMs = 0);
    // The longest delay an output reported lately.
    int sinkLatencyMs() const { return m_latencyMs.load(); }
    // An output that stops playing leaves the mix.
    void remove(const void *output);

    void addListener();
    void removeListener();
    bool hasListeners() const { return m_listeners.load() > 0; }
    // The next `samples` of the mix as 16-bit mono at `rate`; silence where nothing played.
    QByteArray take(int rate, int samples);

    // The mix's own rate and the most it holds (one second).
    static constexpr int kRate = 44100;
    static constexpr int kCapacity = kRate;

private:
    struct Cursor { const void *output; qint64 position; int delayMs; };

    QMutex m_mutex;
    std::atomic<int> m_listeners{0};
    std::atomic<int> m_latencyMs{0};
    QVector<float> m_ring = QVector<float>(kCapacity, 0.0f);
    qint64 m_readPosition = 0;      // the first sample not taken yet
    qint64 m_end = 0;               // one past the last sample any output wrote
    QVector<Cursor> m_cursors;
    double m_fraction = 0;          // resampling phase carried between takes
};

} // namespace platform::media
