#pragma once

#include "platform/media/AudioCodec.h"
#include "platform/media/EncodedTag.h"
#include "platform/media/FfmpegPtr.h"

#include <QList>

namespace platform::media {

// Microphone samples (16-bit mono at the codec's rate) to FLV audio bodies through libavcodec:
// Speex with its quality and frames per packet, Nellymoser, G.711 A-law or mu-law. Samples are
// gathered into whole codec frames; each body is stamped with the time of its first sample.
class AudioEncoder
{
public:
    struct Settings
    {
        AudioCodec codec = AudioCodec::Speex;
        int rateKHz = 11;           // Nellymoser only
        int speexQuality = 6;       // 0..10
        int framesPerPacket = 2;    // Speex only
        bool operator==(const Settings &) const = default;
    };

    AudioEncoder();
    ~AudioEncoder();

    bool open(const Settings &settings);
    bool isOpen() const { return bool(m_context); }
    int sampleRate() const { return m_sampleRate; }
    const Settings &settings() const { return m_settings; }
    QString error() const { return m_error; }

    // `pcm` continues the samples given before; `timestampMs` is the time of its first sample.
    // Bodies are stamped by sample count from the first call on; a gap in the input moves the
    // clock forward.
    QList<EncodedTag> encode(const QByteArray &pcm, quint32 timestampMs);

private:
    void drain(QList<EncodedTag> &out);

    Settings m_settings;
    CodecContextPtr m_context;
    FramePtr m_frame;
    PacketPtr m_packet;
    int m_sampleRate = 16000;
    int m_frameSamples = 0;
    QByteArray m_pending;           // 16-bit samples not yet a whole frame
    qint64 m_nextSampleIndex = 0;   // samples handed to the codec so far
    quint32 m_clockMs = 0;
    bool m_started = false;
    QString m_error;
};

} // namespace platform::media
