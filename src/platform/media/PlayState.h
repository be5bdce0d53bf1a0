#pragma once

#include "platform/media/BodyQueue.h"

#include <QByteArray>
#include <QMutex>

namespace platform::media {

// What the two sides of one played stream share, under `mutex`: the jitter buffer of each kind
// of body, the stream clock, and where the sound side last said its sound stood. The sound
// side (sound decoding and the sink, on the sound thread) and the picture side (picture
// decoding, on a media thread) each take their own bodies from here, so a picture decoder that
// holds its thread for long never holds up the sound.
struct PlayState
{
    PlayState();

    // At most this much media waits in a queue beyond the buffer time, and at most these bytes.
    static constexpr qint64 kMaxHeldMs = 10000;
    static constexpr qint64 kMaxAudioBytes = 4 << 20;
    static constexpr qint64 kMaxVideoBytes = 32 << 20;

    // All of these under `mutex`.
    // The stream time due now: the first body's time, `bufferMs` after it came.
    qint64 streamClock(qint64 now) const { return baseTs + (now - baseWallMs); }
    void rebase(quint32 timestampMs, qint64 now);
    // Forgets the media waiting and the stream's times, for a new stream. The sides' timers
    // are set for the old stream's times, so the new stream's first bodies wake them again.
    void startOver();
    // A clock that runs behind the live edge (started on a late body, or a sender whose clock
    // runs fast) moves up to it.
    void followLiveEdge(qint64 now, qint64 marginMs);

    // The sound side's account of its sink at `now`: sound written up to stream time `endTs`,
    // of which `queuedMs` is not heard yet, on a sink whose own delay is `sinkLatencyMs`. The
    // picture side reads the time heard from it at any later moment, as the sink plays on at
    // real time.
    void publishSound(quint64 ofGeneration, qint64 endTs, int queuedMs, int sinkLatencyMs, qint64 now);
    struct Heard
    {
        qint64 endTs = -1;      // where the sound written ends; -1 before any sound
        qint64 heardMs = -1;    // the stream time heard now
        bool playing = false;   // the sink still has sound to play
        int sinkLatencyMs = 0;
    };
    Heard heard(qint64 now) const;

    mutable QMutex mutex;
    BodyQueue audio;
    BodyQueue video;
    bool based = false;
    qint64 baseTs = 0;
    qint64 baseWallMs = 0;
    qint64 audioEdge = -1;
    qint64 edge = -1;
    int bufferMs = 0;
    bool paused = false;
    // Each side looks at its queue again without being woken: a wake is on its way, or its
    // timer is set for the first body waiting. A later body pushed meanwhile wakes no thread;
    // one sorted in before the first does.
    bool soundWakePending = false;
    bool pictureWakePending = false;
    bool needKey = false;
    // Decoder configurations the queues let go of (pushed out, or cleared on a time jump); each
    // side hands its own to its decoder before the next body.
    QByteArray droppedConfig;
    QByteArray droppedSoundConfig;
    int picturesPushedOut = 0;
    quint64 generation = 0;

private:
    quint64 m_soundGeneration = 0;
    qint64 m_soundEndTs = -1;
    qint64 m_soundQueuedMs = 0;
    int m_sinkLatencyMs = 0;
    qint64 m_soundAtMs = 0;
};

} // namespace platform::media
