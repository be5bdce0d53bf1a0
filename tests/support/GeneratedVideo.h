/*
 * Encodes synthetic pictures, and a tone if asked, into a temporary MP4 and hands back the file's
 * bytes. make() opens the encoders, writes the header, feeds the frames, drains the encoders and
 * then writes the trailer; that order is fixed. Video has to be opened before audio, because
 * write() is given stream numbers 0 and 1, which follow from the order of the open() calls.
 */
#pragma once

// Small video files made in the test with FFmpeg's own encoders, so no media file is checked
// in: MPEG-4 pictures in an MP4 file, optionally with an AAC tone.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cmath>

namespace testsupport {

struct GeneratedVideo {
    // indexOf tells pictures 0 to 31 apart: picture 32 would have luma 240, past the white level
    // 235, and from picture 35 on the byte wraps.
    int frames = 30;
    int fps = 10;
    // Keep both sides even: the chroma planes are filled at half the width and height.
    QSize size{160, 120};
    bool sound = false;

    // Picture i is a flat grey whose red, green and blue are about this many steps of i, under
    // a white block along its top edge.
    static constexpr int kLevelStep = 7;
    // Which picture a decoded picture shows, from its middle pixel.
    static int indexOf(QRgb pixel) { return int(std::lround(qRed(pixel) * 219.0 / 255.0 / kLevelStep)); }

    QByteArray make() const
    {
        av_log_set_level(AV_LOG_ERROR);
        QTemporaryDir dir;
        const QByteArray path = (dir.path() + QStringLiteral("/generated.mp4")).toLocal8Bit();
        AVFormatContext *format = nullptr;
        if (avformat_alloc_output_context2(&format, nullptr, "mp4", path.constData()) < 0)
            return {};
        AVCodecContext *video = open(format, AV_CODEC_ID_MPEG4, [&](AVCodecContext *c) {
            c->width = size.width();
            c->height = size.height();
            c->pix_fmt = AV_PIX_FMT_YUV420P;
            c->time_base = AVRational{1, fps};
            c->framerate = AVRational{fps, 1};
            c->gop_size = fps;
            c->max_b_frames = 0;
            // A fine quantiser keeps the flat greys close to their level; indexOf tolerates an
            // error of under half a step, about 3 luma levels.
            c->qmin = 2;
            c->qmax = 3;
        });
        AVCodecContext *audio = !sound ? nullptr : open(format, AV_CODEC_ID_AAC, [](AVCodecContext *c) {
            c->sample_rate = 44100;
            c->sample_fmt = AV_SAMPLE_FMT_FLTP;
            av_channel_layout_default(&c->ch_layout, 2);
            c->bit_rate = 96000;
            c->time_base = AVRational{1, 44100};
        });
        AVDictionary *options = nullptr;
        av_dict_set(&options, "movflags", "+faststart", 0);
        const bool started = avio_open(&format->pb, path.constData(), AVIO_FLAG_WRITE) >= 0
                             && avformat_write_header(format, &options) >= 0;
        av_dict_free(&options);
        if (!started) {
            // No bytes rather than a file without its header.
            avcodec_free_context(&video);
            avcodec_free_context(&audio);
            avio_closep(&format->pb);
            avformat_free_context(format);
            return {};
        }

        AVFrame *frame = av_frame_alloc();
        for (int i = 0; i < frames; ++i) {
            // av_frame_unref clears these fields, so they are set again for each picture.
            frame->format = AV_PIX_FMT_YUV420P;
            frame->width = size.width();
            frame->height = size.height();
            av_frame_get_buffer(frame, 0);
            av_frame_make_writable(frame);
            // Luma 16 is black in limited range. Picture 10 gets 86, which decodes to red 82, and
            // indexOf computes 82 * 219 / 255 / 7 = 10.06, so 10.
            for (int y = 0; y < size.height(); ++y)
                memset(frame->data[0] + y * frame->linesize[0], 16 + kLevelStep * i, size.width());
            // A white block along the top edge walks across, so pictures show movement.
            const int block = size.width() / 8;
            // With width 160 and 30 pictures the block is 20 wide and its left edge goes from 0 to
            // 140; max avoids a division by zero for a single picture.
            for (int y = 0; y < size.height() / 8; ++y)
                memset(frame->data[0] + y * frame->linesize[0] + (size.width() - block) * i / std::max(1, frames - 1), 235, block);
            // 128 is neutral chroma, so the picture stays grey.
            for (int plane = 1; plane < 3; ++plane)
                for (int y = 0; y < size.height() / 2; ++y)
                    memset(frame->data[plane] + y * frame->linesize[plane], 128, size.width() / 2);
            frame->pts = i;
            write(format, video, 0, frame);
            av_frame_unref(frame);
        }
        if (audio) {
            // 30 pictures at 10 fps need 132300 samples; the 64-bit product avoids overflow with
            // many pictures. The last frame is filled completely, so the sound may run slightly
            // longer than the pictures.
            const int total = int(qint64(frames) * 44100 / fps);
            for (int at = 0; at < total; at += audio->frame_size) {
                frame->format = audio->sample_fmt;
                frame->nb_samples = audio->frame_size;
                av_channel_layout_copy(&frame->ch_layout, &audio->ch_layout);
                frame->sample_rate = 44100;
                av_frame_get_buffer(frame, 0);
                for (int channel = 0; channel < 2; ++channel) {
                    auto *samples = reinterpret_cast<float *>(frame->data[channel]);
                    for (int s = 0; s < frame->nb_samples; ++s)
                        samples[s] = 0.2f * float(std::sin(2 * M_PI * 440 * (at + s) / 44100.0));
                }
                frame->pts = at;
                write(format, audio, 1, frame);
                av_frame_unref(frame);
            }
        }
        // A null frame drains what the encoder still holds, which has to reach the file before the
        // trailer.
        write(format, video, 0, nullptr);
        if (audio)
            write(format, audio, 1, nullptr);
        av_write_trailer(format);
        av_frame_free(&frame);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avio_closep(&format->pb);
        avformat_free_context(format);
        // Read only after avio_closep has flushed the file, and before dir deletes it on return.
        QFile file(QString::fromLocal8Bit(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    template <typename Setup> static AVCodecContext *open(AVFormatContext *format, AVCodecID id, Setup setup)
    {
        const AVCodec *codec = avcodec_find_encoder(id);
        AVStream *stream = avformat_new_stream(format, nullptr);
        AVCodecContext *context = avcodec_alloc_context3(codec);
        setup(context);
        // MP4 keeps the codec setup in its header, so the flag must be set before avcodec_open2
        // and the parameters copied after it.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        avcodec_open2(context, codec, nullptr);
        avcodec_parameters_from_context(stream->codecpar, context);
        stream->time_base = context->time_base;
        return context;
    }

    static void write(AVFormatContext *format, AVCodecContext *context, int stream, const AVFrame *frame)
    {
        avcodec_send_frame(context, frame);
        AVPacket *packet = av_packet_alloc();
        while (avcodec_receive_packet(context, packet) == 0) {
            if (context->codec_type == AVMEDIA_TYPE_VIDEO)
                packet->duration = 1;   // the last picture lasts too
            // The muxer may change the stream's time base when the header is written, so
            // timestamps are converted from the encoder's.
            av_packet_rescale_ts(packet, context->time_base, format->streams[stream]->time_base);
            packet->stream_index = stream;
            av_interleaved_write_frame(format, packet);
        }
        av_packet_free(&packet);
    }
};

} // namespace testsupport
