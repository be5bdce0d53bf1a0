/*
 * Turns captured pictures and sound into timestamped tags for one run of a stream. Changed
 * settings only mark an encoder dirty; it is opened when the next picture or block of sound
 * arrives during a run. Each tag goes out by signal with the run's number and a time counted from
 * the run's start.
 */
#include "platform/media/PublishWorker.h"

#include "platform/media/FlvVideoTag.h"
#include "platform/media/MediaClock.h"

#include <algorithm>

namespace platform::media {

void PublishWorker::configureVideo(const VideoEncoderSettings &settings)
{
    // Equal settings are skipped only while the encoder is open, so configuring again after a
    // failed open causes another try.
    if (settings == m_videoSettings && m_video.isOpen())
        return;
    m_videoSettings = settings;
    m_videoDirty = true;
}

void PublishWorker::configureAudio(const AudioEncoder::Settings &settings)
{
    if (settings == m_audioSettings && m_audio.isOpen())
        return;
    m_audioSettings = settings;
    m_audioDirty = true;
}

void PublishWorker::begin(qint64 startMs, quint64 run)
{
    m_startMs = startMs;
    m_run = run;
    m_running = true;
    m_videoDirty = true;
    m_audioDirty = true;
    m_videoSent = false;
}

void PublishWorker::end()
{
    m_running = false;
}

quint32 PublishWorker::stamp(qint64 capturedMs) const
{
    // Media captured before the start gets 0 instead of wrapping round: with a start of 1000, 1250
    // gives 250 and 990 gives 0.
    return quint32(std::max<qint64>(0, capturedMs - m_startMs));
}

void PublishWorker::encodePicture(const QImage &picture, qint64 capturedMs)
{
    // Gives back the slot acceptPicture() took. It must come before the return below, or a picture
    // arriving after end() would block all later ones.
    m_queued.fetch_sub(1);
    if (!m_running)
        return;
    if (m_videoDirty) {
        // Cleared before opening, so a failed open is reported once and not retried for each
        // picture.
        m_videoDirty = false;
        if (!m_video.open(m_videoSettings))
            qWarning("video encoder: %s", qPrintable(m_video.error()));
    }
    for (const EncodedTag &tag : m_video.encode(picture, stamp(capturedMs))) {
        m_videoSent = true;
        Q_EMIT encoded(m_run, true, tag.timestampMs, tag.body, tag.body.size() > 1 && tag.body[1] == 1);   // not the header
    }
}

void PublishWorker::endVideo()
{
    if (!m_running || !m_videoSent)
        return;
    m_videoSent = false;
    m_videoDirty = true;
    // The encoder makes H.264 only.
    FlvVideoTag end;
    end.frameType = FlvVideoTag::FrameType::Key;
    end.codec = FlvVideoTag::Codec::Avc;
    end.avcPacketType = FlvVideoTag::AvcPacketType::EndOfSequence;
    Q_EMIT encoded(m_run, true, stamp(MediaClock::nowMs()), end.pack(), false);
}

void PublishWorker::encodeSamples(const QByteArray &pcm, qint64 capturedMs)
{
    if (!m_running)
        return;
    if (m_audioDirty) {
        m_audioDirty = false;
        if (!m_audio.open(m_audioSettings))
            qWarning("audio encoder: %s", qPrintable(m_audio.error()));
    }
    for (const EncodedTag &tag : m_audio.encode(pcm, stamp(capturedMs)))
        Q_EMIT encoded(m_run, false, tag.timestampMs, tag.body, false);
}

} // namespace platform::media
