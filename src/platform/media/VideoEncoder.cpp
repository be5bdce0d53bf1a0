/*
 * Encodes pictures as H.264 with libx264 and packs them as FLV video bodies. open() sets up the
 * codec context and a reusable frame at the encoder's size; until it succeeds, encode() returns an
 * empty list. encode() puts the sequence header in front once per open, scales the picture into
 * the frame and sends it, and drain() collects the packets. Timestamps stay in milliseconds all
 * the way through.
 */
#include "platform/media/VideoEncoder.h"

#include "platform/media/AvcNalUnits.h"
#include "platform/media/FlvVideoTag.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>

namespace platform::media {

double VideoEncoderSettings::crfForQuality(int quality)
{
    if (quality <= 0)
        return 23;
    // A lower factor means finer pictures: quality 100 gives 10, 90 gives 14.1 and 1 gives 50.59.
    // Values above 100 count as 100.
    return 51.0 - std::clamp(quality, 1, 100) * 0.41;
}

VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::open(const VideoEncoderSettings &settings)
{
    quietCodecLog();
    m_context.reset();
    m_sws.reset();
    m_headerSent = false;
    m_error.clear();
    m_settings = settings;
    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        m_error = QStringLiteral("no H.264 encoder");
        return false;
    }
    CodecContextPtr context(avcodec_alloc_context3(codec));
    // Even sizes: the 4:2:0 planes need them.
    context->width = std::max(2, settings.width & ~1);
    context->height = std::max(2, settings.height & ~1);
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    const double fps = settings.fps > 0 && std::isfinite(settings.fps) ? settings.fps : 15;
    // Millisecond ticks let encode() use the caller's timestamp as the frame's pts without
    // conversion, even when pictures come unevenly.
    context->time_base = AVRational{1, 1000};
    context->framerate = av_d2q(fps, 1000);
    context->gop_size = std::max(1, settings.keyFrameInterval);
    // Without B-frames packets leave in display order, so pts and dts agree and none waits for a
    // later picture.
    context->max_b_frames = 0;
    context->thread_count = 1;
    // Puts the parameter sets in extradata, from which encode() builds the sequence header;
    // without it that record could not be made.
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    bool ok = false;
    // The codec wants ten times the level: "2.2" becomes 22. Text that is not a number leaves the
    // choice to the encoder.
    const int level = int(std::lround(settings.level.toDouble(&ok) * 10));
    if (ok && level > 0)
        context->level = level;
    av_opt_set(context->priv_data, "profile", settings.profile.toLatin1().constData(), 0);
    av_opt_set(context->priv_data, "preset", "veryfast", 0);
    av_opt_set(context->priv_data, "tune", "zerolatency", 0);
    if (settings.bandwidth > 0) {
        // Bytes to bits: 16000 bytes per second give 128000 bits per second. The rate buffer gets
        // the same number, one second's worth, held within int.
        const qint64 bits = qint64(settings.bandwidth) * 8;
        context->bit_rate = bits;
        context->rc_max_rate = bits;
        context->rc_buffer_size = int(std::min<qint64>(bits, INT_MAX));
        if (settings.quality > 0)       // quality first, capped by the bandwidth
            av_opt_set_double(context->priv_data, "crf", VideoEncoderSettings::crfForQuality(settings.quality), 0);
    } else {
        av_opt_set_double(context->priv_data, "crf", VideoEncoderSettings::crfForQuality(settings.quality), 0);
    }
    const int result = avcodec_open2(context.get(), codec, nullptr);
    if (result < 0) {
        m_error = avErrorText(result);
        return false;
    }
    m_frame.reset(av_frame_alloc());
    m_frame->format = context->pix_fmt;
    m_frame->width = context->width;
    m_frame->height = context->height;
    if (av_frame_get_buffer(m_frame.get(), 0) < 0) {
        m_error = QStringLiteral("out of memory");
        return false;
    }
    m_packet.reset(av_packet_alloc());
    // Moved in last, so isOpen() turns true only when the codec, frame and packet are all ready.
    m_context = std::move(context);
    return true;
}

QList<EncodedTag> VideoEncoder::encode(const QImage &picture, quint32 timestampMs)
{
    QList<EncodedTag> out;
    if (!m_context || picture.isNull())
        return out;
    // Sent with the first picture's timestamp. If no record can be built the flag stays false, and
    // the next picture tries again.
    if (!m_headerSent) {
        const QByteArray record = AvcNalUnits::configurationRecord(
            QByteArrayView(reinterpret_cast<const char *>(m_context->extradata), m_context->extradata_size));
        if (record.isEmpty()) {
            m_error = QStringLiteral("encoder gave no parameter sets");
            return out;
        }
        FlvVideoTag header;
        header.frameType = FlvVideoTag::FrameType::Key;
        header.avcPacketType = FlvVideoTag::AvcPacketType::SequenceHeader;
        header.data = record;
        out.append({timestampMs, header.pack(), true});
        m_headerSent = true;
    }
    // These two formats have the same 32-bit layout, which on little-endian machines is the BGRA
    // order the scaler is told to read.
    QImage image = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    // The output size is fixed by open(), so only a new input size calls for a new scaler.
    if (!m_sws || m_swsSource != image.size()) {
        m_sws.reset(sws_getContext(image.width(), image.height(), AV_PIX_FMT_BGRA, m_context->width,
                                   m_context->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
        m_swsSource = image.size();
    }
    // The encoder may still hold a reference to the last frame's buffer; this gives the frame its
    // own copy before sws_scale overwrites it.
    if (!m_sws || av_frame_make_writable(m_frame.get()) < 0)
        return out;
    const uint8_t *source[1] = {image.constBits()};
    const int stride[1] = {int(image.bytesPerLine())};
    sws_scale(m_sws.get(), source, stride, 0, image.height(), m_frame->data, m_frame->linesize);
    m_frame->pts = timestampMs;
    // On failure the list can still hold the sequence header made in this call, which will not be
    // made again.
    if (avcodec_send_frame(m_context.get(), m_frame.get()) < 0)
        return out;
    drain(out);
    return out;
}

void VideoEncoder::drain(QList<EncodedTag> &out)
{
    while (avcodec_receive_packet(m_context.get(), m_packet.get()) == 0) {
        FlvVideoTag tag;
        const bool key = m_packet->flags & AV_PKT_FLAG_KEY;
        tag.frameType = key ? FlvVideoTag::FrameType::Key : FlvVideoTag::FrameType::Inter;
        tag.avcPacketType = FlvVideoTag::AvcPacketType::Nalu;
        tag.compositionTimeMs = qint32(m_packet->pts - m_packet->dts);
        // FLV carries each NAL unit behind its length, while the encoder separates them with start
        // codes.
        tag.data = AvcNalUnits::toLengthPrefixed(
            QByteArrayView(reinterpret_cast<const char *>(m_packet->data), m_packet->size));
        out.append({quint32(m_packet->dts), tag.pack(), key});
        av_packet_unref(m_packet.get());
    }
}

} // namespace platform::media
