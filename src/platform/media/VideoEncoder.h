#pragma once

#include "platform/media/EncodedTag.h"
#include "platform/media/FfmpegPtr.h"
#include "platform/media/VideoEncoderSettings.h"

#include <QImage>
#include <QList>

namespace platform::media {

// Camera pictures to FLV H.264 video bodies through libx264: baseline profile without B-frames,
// tuned for live latency. The first output is the sequence header (the decoder configuration
// record), then one body per picture. Runs on whatever thread calls it; not shared.
class VideoEncoder
{
public:
    VideoEncoder();
    ~VideoEncoder();

    bool open(const VideoEncoderSettings &settings);
    bool isOpen() const { return bool(m_context); }
    const VideoEncoderSettings &settings() const { return m_settings; }
    QString error() const { return m_error; }

    // Encodes one picture taken at `timestampMs` (any size and format QImage converts from;
    // it is scaled to the encoder's size).
    QList<EncodedTag> encode(const QImage &picture, quint32 timestampMs);

private:
    void drain(QList<EncodedTag> &out);

    VideoEncoderSettings m_settings;
    CodecContextPtr m_context;
    FramePtr m_frame;
    PacketPtr m_packet;
    SwsPtr m_sws;
    QSize m_swsSource;
    bool m_headerSent = false;
    QString m_error;
};

} // namespace platform::media
