#pragma once

#include "platform/media/FfmpegPtr.h"
#include "platform/media/FlvVideoTag.h"
#include "platform/media/PictureScaler.h"

#include <QImage>
#include <QSize>

namespace platform::media {

// FLV video bodies to pictures: H.264 (its sequence header configures the decoder), Sorenson
// H.263, VP6 (with and without alpha) and screen video, whatever a media server relays. The
// picture is converted and scaled here, on the decoding thread, to the size the surface asks
// for, so the user-interface thread only paints it.
class VideoDecoder
{
public:
    VideoDecoder();
    ~VideoDecoder();

    // Decodes one body; a picture comes out when `present` is true and the body completed one
    // (pictures of bodies decoded with `present` false are only kept as references).
    std::optional<QImage> decode(QByteArrayView body, bool present);
    // The size of the pictures handed out (empty: the stream's own size) and the filter used.
    void setTargetSize(QSize size, bool smooth);
    // The decoder could not be made or kept failing: the stream shows no video.
    bool failed() const { return m_failed; }
    QSize sourceSize() const { return m_scaler.sourceSize(); }

private:
    bool ensureDecoder(const FlvVideoTag &tag);

    CodecContextPtr m_context;
    FlvVideoTag::Codec m_codec = FlvVideoTag::Codec::Avc;
    QByteArray m_config;
    FramePtr m_frame;
    PacketPtr m_packet;
    PictureScaler m_scaler;
    QSize m_target;
    bool m_smooth = true;
    int m_errorsInRow = 0;
    bool m_failed = false;
};

} // namespace platform::media
