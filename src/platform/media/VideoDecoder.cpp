/*
 * Turns FLV video bodies into pictures through libavcodec. decode() unpacks a body, lets
 * ensureDecoder() open or reopen the codec context when the codec or the H.264 configuration
 * changes, then sends the data and collects the finished frames. One packet and one frame are
 * reused for all bodies. Once m_failed is set nothing here clears it, and every later body gives
 * no picture.
 */
#include "platform/media/VideoDecoder.h"

namespace platform::media {

namespace {

// This many undecodable bodies in a row give up the stream's video.
constexpr int kMaxErrorsInRow = 50;

AVCodecID codecId(FlvVideoTag::Codec codec)
{
    switch (codec) {
    case FlvVideoTag::Codec::Avc: return AV_CODEC_ID_H264;
    case FlvVideoTag::Codec::SorensonH263: return AV_CODEC_ID_FLV1;
    case FlvVideoTag::Codec::Vp6: return AV_CODEC_ID_VP6F;
    case FlvVideoTag::Codec::Vp6Alpha: return AV_CODEC_ID_VP6A;
    case FlvVideoTag::Codec::ScreenVideo: return AV_CODEC_ID_FLASHSV;
    case FlvVideoTag::Codec::ScreenVideo2: return AV_CODEC_ID_FLASHSV2;
    case FlvVideoTag::Codec::Jpeg: break;
    }
    return AV_CODEC_ID_NONE;
}

} // namespace

VideoDecoder::VideoDecoder() : m_frame(av_frame_alloc()), m_packet(av_packet_alloc())
{
    quietCodecLog();
}
VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::setTargetSize(QSize size, bool smooth)
{
    m_target = size;
    m_smooth = smooth;
}

bool VideoDecoder::ensureDecoder(const FlvVideoTag &tag)
{
    // A server may repeat the same sequence header; only one with different bytes rebuilds the
    // decoder, since a rebuild loses the reference pictures.
    const bool configChanged = tag.isAvcSequenceHeader() && tag.data != m_config;
    if (m_context && m_codec == tag.codec && !configChanged)
        return true;
    if (tag.codec == FlvVideoTag::Codec::Avc && !tag.isAvcSequenceHeader() && m_config.isEmpty())
        return false;       // pictures before the sequence header cannot be decoded: wait for it
    m_context.reset();
    const AVCodec *codec = avcodec_find_decoder(codecId(tag.codec));
    if (!codec) {
        m_failed = true;
        return false;
    }
    CodecContextPtr context(avcodec_alloc_context3(codec));
    PictureScaler::limitDecoder(context.get());
    QByteArray extra;
    if (tag.codec == FlvVideoTag::Codec::Avc) {
        if (tag.isAvcSequenceHeader())
            m_config = tag.data;
        // When H.264 returns after another codec, the kept configuration opens the decoder without
        // a new header.
        extra = m_config;
    } else if (tag.codec == FlvVideoTag::Codec::Vp6 || tag.codec == FlvVideoTag::Codec::Vp6Alpha) {
        // The size-adjustment byte in front of each picture configures the decoder.
        extra = tag.data.left(1);
    }
    setExtradata(context.get(), extra);
    if (avcodec_open2(context.get(), codec, nullptr) < 0) {
        m_failed = true;
        return false;
    }
    // Stored only after a successful open, so m_codec always describes the context in use.
    m_codec = tag.codec;
    m_context = std::move(context);
    return true;
}

std::optional<QImage> VideoDecoder::decode(QByteArrayView body, bool present)
{
    const auto tag = FlvVideoTag::unpack(body);
    if (!tag || tag->frameType == FlvVideoTag::FrameType::Command || m_failed)
        return std::nullopt;
    // ensureDecoder() must run first: a sequence header does its work there and holds no picture
    // itself.
    if (!ensureDecoder(*tag) || tag->isAvcSequenceHeader())
        return std::nullopt;
    if (tag->codec == FlvVideoTag::Codec::Avc && tag->avcPacketType != FlvVideoTag::AvcPacketType::Nalu)
        return std::nullopt;
    QByteArrayView data = tag->data;
    // VP6 pictures start with the size-adjustment byte (VP6 alpha's decoder reads the alpha
    // offset after it itself).
    if (tag->codec == FlvVideoTag::Codec::Vp6 || tag->codec == FlvVideoTag::Codec::Vp6Alpha)
        data = data.sliced(std::min<qsizetype>(1, data.size()));
    if (data.isEmpty())
        return std::nullopt;
    // Allocates the padding libavcodec needs behind its input, which the body's own memory need
    // not have.
    if (av_new_packet(m_packet.get(), int(data.size())) < 0)
        return std::nullopt;
    memcpy(m_packet->data, data.data(), data.size());
    if (tag->isKeyFrame())
        m_packet->flags |= AV_PKT_FLAG_KEY;
    const int sent = avcodec_send_packet(m_context.get(), m_packet.get());
    av_packet_unref(m_packet.get());
    // EAGAIN means the decoder has frames to hand out first, so it does not count as an error; the
    // loop below collects them.
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
        if (++m_errorsInRow >= kMaxErrorsInRow)
            m_failed = true;
        return std::nullopt;
    }
    std::optional<QImage> picture;
    // Runs even when `present` is false, so finished frames do not pile up in the decoder. If
    // several come out, the last one converted is returned.
    while (avcodec_receive_frame(m_context.get(), m_frame.get()) == 0) {
        // Frames outside the limits are dropped before conversion and count towards giving up,
        // just like undecodable bodies.
        if (!PictureScaler::withinLimits(QSize(m_frame->width, m_frame->height))) {
            av_frame_unref(m_frame.get());
            if (++m_errorsInRow >= kMaxErrorsInRow)
                m_failed = true;
            continue;
        }
        m_errorsInRow = 0;
        if (present)
            picture = m_scaler.convert(m_frame.get(), m_target, m_smooth);
        av_frame_unref(m_frame.get());
    }
    return picture;
}

} // namespace platform::media
