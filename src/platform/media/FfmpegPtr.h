#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QByteArray>
#include <QString>

#include <cstring>

#include <memory>

namespace platform::media {

// Owning pointers for the FFmpeg objects the codecs hold, so that every exit path frees them.
struct CodecContextFree { void operator()(AVCodecContext *c) const { avcodec_free_context(&c); } };
struct FrameFree { void operator()(AVFrame *f) const { av_frame_free(&f); } };
struct PacketFree { void operator()(AVPacket *p) const { av_packet_free(&p); } };
struct SwsFree { void operator()(SwsContext *s) const { sws_freeContext(s); } };
struct SwrFree { void operator()(SwrContext *s) const { swr_free(&s); } };

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using SwsPtr = std::unique_ptr<SwsContext, SwsFree>;
using SwrPtr = std::unique_ptr<SwrContext, SwrFree>;

// Codec chatter stays off the console; errors still show.
inline void quietCodecLog()
{
    static const bool once = (av_log_set_level(AV_LOG_ERROR), true);
    Q_UNUSED(once)
}

// Hands the codec its out-of-band configuration (a copy with the padding FFmpeg reads past).
inline void setExtradata(AVCodecContext *context, const QByteArray &data)
{
    if (data.isEmpty())
        return;
    context->extradata = static_cast<uint8_t *>(av_mallocz(size_t(data.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
    memcpy(context->extradata, data.constData(), size_t(data.size()));
    context->extradata_size = int(data.size());
}

inline QString avErrorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace platform::media
