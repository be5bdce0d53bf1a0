#pragma once

#include "platform/media/AudioDecoder.h"
#include "platform/media/SoundSplice.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace platform::media {

struct PlayState;
class SoundSink;

// The sound side of one played stream, on the sound thread (the microphones' thread, apart
// from every picture decoder): it decodes the stream's sound bodies as they fall due and
// writes them to the sink, and tells the shared state what is heard, which the picture side
// shows its pictures against.
//
// Sound heard later behind the newest body than the buffer time, the sink's own delay and a
// small margin allow is played faster (bodies left out and faded across) until it is back; a
// larger backlog, as after a stall, is dropped.
class SoundPlayout : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<qint64()>;

    // Without a sink of its own it plays to the loudspeaker.
    SoundPlayout(std::shared_ptr<PlayState> state, Clock clock, std::unique_ptr<SoundSink> sink,
                 QObject *parent = nullptr);
    ~SoundPlayout() override;

    // Plays what is due now; its timer calls it, and it is woken when a body comes.
    void service();
    void setPaused(bool paused);
    void setVolume(double volume);

    // Readable from any thread.
    qint64 framesPlayed() const { return m_frames.load(); }
    qint64 playedMs() const { return m_playedMs.load(); }
    qint64 droppedMs() const { return m_droppedMs.load(); }

    // How far behind the live edge sound may be heard before it is played faster, and before
    // a backlog is dropped outright, beyond the buffer time and the sink's delay.
    static constexpr qint64 kMarginMs = 60;
    static constexpr qint64 kDropMarginMs = 250;

private:
    void startGeneration(quint64 generation);
    void schedule(qint64 now);

    std::shared_ptr<PlayState> m_state;
    Clock m_clock;
    std::unique_ptr<SoundSink> m_ownedSink;
    SoundSink *m_sink;
    QTimer *m_timer;
    quint64 m_servedGeneration = 0;
    std::unique_ptr<AudioDecoder> m_decoder;
    qint64 m_endTs = -1;            // where the last sound written ends, in stream time
    bool m_catchingUp = false;      // dropping a stall's backlog
    int m_compressed = 0;
    SoundSplice m_splice{AudioDecoder::kOutputChannels};
    std::atomic<qint64> m_frames{0};
    std::atomic<qint64> m_playedMs{0};
    std::atomic<qint64> m_droppedMs{0};
};

} // namespace platform::media
