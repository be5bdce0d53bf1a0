#pragma once

#include "platform/media/LatestPicture.h"
#include "platform/media/SoundPlayout.h"
#include "platform/media/VideoDecoder.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace platform::media {

class SoundSink;
struct PlayState;

// The receiving side of one played stream: a jitter buffer per kind of body, the picture
// decoder on a media thread, and the sound side (`SoundPlayout`) on the sound thread, so that
// a heavy picture decoder, this stream's or another's on the same thread, never holds up sound.
//
// Sound is the master. A stream clock, started by the first body and held back by the buffer
// time, says when a body is due; what the sink has not played yet says what is heard now (the
// audio clock), and pictures are shown against that clock: early ones wait, late ones are
// decoded but not shown. Sound that would be heard too far behind the newest body is played
// faster or, past a larger margin, dropped, so after a stall, when a second of held-back media
// comes at once, sound and pictures both go back to the live edge instead of playing the backlog.
//
// A picture decoder that falls behind drops pictures nothing refers to, skips to the newest
// due key frame, and, with no key frame in sight, drops what it cannot show in time and waits
// for the next one. Decoding gives the thread back every few milliseconds so that other
// streams' pictures on it get their turn.
//
// `push`, `reset`, `counters` and the clocks may be called from any thread; the rest runs on
// the worker's thread, but `sound()` on the sound side's.
class PlayWorker : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<qint64()>;

    // The sound side goes to the sound thread; move the worker to a media thread.
    explicit PlayWorker(QObject *parent = nullptr);
    // Playout against `clock` into `sink`, both sides on the caller's thread (tests).
    PlayWorker(Clock clock, std::unique_ptr<SoundSink> sink, QObject *parent = nullptr);
    ~PlayWorker() override;

    void push(bool video, quint32 timestampMs, const QByteArray &body);
    // A new stream: forgets buffered media now; decoders start again at the next service.
    void reset();
    // Pictures for the user-interface thread; `pictureReady` says one waits.
    LatestPicture &pictures() { return m_pictures; }
    SoundPlayout &sound() { return *m_sound; }
    qint64 soundFramesPlayed() const { return m_sound->framesPlayed(); }

    // Shows the pictures that are due now; the worker's timer calls it.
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
    void startGeneration(quint64 generation);
    bool showPictures(qint64 now, qint64 sliceEnd);
    qint64 videoClock(qint64 now, bool *waitForSound = nullptr);
    void schedule(qint64 now, bool more);
    // Runs `call` on the sound side's thread (at once when that is this one).
    void toSound(std::function<void(SoundPlayout &)> call);

    Clock m_clock;
    std::shared_ptr<PlayState> m_state;
    SoundPlayout *m_sound;
    QTimer *m_timer;
    LatestPicture m_pictures;

    // The worker thread's own.
    quint64 m_servedGeneration = 0;
    std::unique_ptr<VideoDecoder> m_videoDecoder;
    QSize m_target;
    bool m_smooth = true;
    qint64 m_audioLagMs = 0;        // how far the audio clock ran behind the stream clock
    bool m_failedReported = false;
    std::atomic<int> m_decoded{0};
    std::atomic<int> m_shown{0};
    std::atomic<int> m_dropped{0};
};

} // namespace platform::media
