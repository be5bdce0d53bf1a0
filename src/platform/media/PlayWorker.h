#pragma once

#include "platform/media/AudioDecoder.h"
#include "platform/media/BodyQueue.h"
#include "platform/media/LatestPicture.h"
#include "platform/media/SoundSplice.h"
#include "platform/media/VideoDecoder.h"

#include <QImage>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace platform::media {

class SoundSink;

// The receiving side of one played stream, on a media thread: a jitter buffer per kind of body,
// the decoders and the sound output.
//
// Sound is the master. A stream clock, started by the first body and held back by the buffer
// time, says when a sound body is due; what the sink has not played yet says what is heard now
// (the audio clock), and pictures are shown against that clock: early ones wait, late ones are
// decoded but not shown. Sound that would be heard later behind the newest body than the buffer
// time, the sink's own delay and a small margin allow is played faster until it is back, and a
// larger backlog is dropped, so after a stall, when a second of held-back media comes at once,
// sound and pictures both go back to the live edge instead of playing the backlog.
//
// A picture decoder that falls behind drops pictures nothing refers to, skips to the newest
// due key frame, and, with no key frame in sight, drops what it cannot show in time and waits
// for the next one. Decoding gives the thread back every few milliseconds so that other streams
// on it keep their sound.
//
// `push` and `reset` may be called from any thread; the rest runs on the worker's thread.
class PlayWorker : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<qint64()>;

    explicit PlayWorker(QObject *parent = nullptr);
    // Playout against `clock` into `sink` (tests).
    PlayWorker(Clock clock, std::unique_ptr<SoundSink> sink, QObject *parent = nullptr);
    ~PlayWorker() override;

    void push(bool video, quint32 timestampMs, const QByteArray &body);
    // A new stream: forgets buffered media now; decoders start again at the next service.
    void reset();
    // Pictures for the user-interface thread; `pictureReady` says one waits.
    LatestPicture &pictures() { return m_pictures; }
    qint64 soundFramesPlayed() const { return m_soundFrames.load(); }

    // Plays out what is due now; the worker's timer calls it.
    void service();
    void setBufferMs(int ms);
    void setPaused(bool paused);
    void setVolume(double volume);
    void setTargetSize(QSize size, bool smooth);

    struct Counters
    {
        qint64 soundPlayedMs = 0;
        qint64 soundDroppedMs = 0;
        int picturesDecoded = 0;
        int picturesShown = 0;
        int picturesDropped = 0;    // never decoded: skipped, or pushed out of a full queue
    };
    Counters counters() const;
    // The stream time heard now (-1 before any sound), and the newest stream time received.
    qint64 audioClockMs() const;
    qint64 liveEdgeMs() const;

Q_SIGNALS:
    void pictureReady();
    void videoFailed();

private:
    qint64 streamClockLocked(qint64 now) const;
    void rebaseLocked(quint32 timestampMs, qint64 now);
    void startGeneration(quint64 generation);
    void playSound(qint64 now);
    bool showPictures(qint64 now, qint64 sliceEnd);
    qint64 videoClock(qint64 streamClock);
    void schedule(qint64 now, bool more);

    Clock m_clock;
    std::unique_ptr<SoundSink> m_ownedSink;
    SoundSink *m_sink;
    QTimer *m_timer;
    LatestPicture m_pictures;
    std::atomic<qint64> m_soundFrames{0};

    // Shared with the threads that push, under the mutex.
    mutable QMutex m_mutex;
    BodyQueue m_audio;
    BodyQueue m_video;
    bool m_based = false;
    qint64 m_baseTs = 0;
    qint64 m_baseWallMs = 0;
    qint64 m_audioEdge = -1;
    qint64 m_edge = -1;
    int m_bufferMs = 0;
    bool m_paused = false;
    bool m_wakePending = false;
    bool m_needKey = false;
    QByteArray m_droppedConfig;
    int m_picturesPushedOut = 0;
    quint64 m_generation = 0;

    // The worker thread's own.
    quint64 m_servedGeneration = 0;
    std::unique_ptr<VideoDecoder> m_videoDecoder;
    std::unique_ptr<AudioDecoder> m_audioDecoder;
    QSize m_target;
    bool m_smooth = true;
    qint64 m_audioEndTs = -1;       // where the last sound written ends, in stream time
    qint64 m_audioLagMs = 0;        // how far the audio clock ran behind the stream clock
    bool m_catchingUp = false;      // dropping a stall's backlog
    int m_compressed = 0;
    SoundSplice m_splice{AudioDecoder::kOutputChannels};
    bool m_failedReported = false;
    Counters m_counters;
};

} // namespace platform::media
