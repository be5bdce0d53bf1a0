/*
 * Turns a media into timed sound and pictures with FFmpeg, one step per call. open reads through
 * callbacks from a download and openStream through FFmpeg's own protocols; both end in openInput,
 * which picks the streams and opens their codecs. next then asks receive for a frame the codecs
 * already hold and reads one more packet only when there is none. At the end of the input the two
 * drain the codecs through shared flags, which seek resets. A cancel flag polled by FFmpeg ends a
 * wait from another thread.
 */
#include "platform/media/MediaFileDecoder.h"

#include "platform/media/MediaProtocols.h"
#include "platform/media/ProgressiveDownload.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <limits>

namespace platform::media {

namespace {

constexpr int kIoBufferBytes = 32 * 1024;
constexpr int kStreamTimeoutSeconds = 15;

int readDownload(void *opaque, uint8_t *to, int size);
int64_t seekDownload(void *opaque, int64_t offset, int whence);

} // namespace

// The custom reader's view of the decoder: the download and the reading position.
struct DownloadReader {
    ProgressiveDownload *download;
    // Points at the decoder's m_readPosition, so bytePosition() follows every read and seek the
    // demuxer makes.
    qint64 *position;
};

namespace {

int readDownload(void *opaque, uint8_t *to, int size)
{
    auto *reader = static_cast<DownloadReader *>(opaque);
    const int got = reader->download->read(*reader->position, to, size);
    if (got < 0)
        return AVERROR(EIO);
    // FFmpeg expects its own end code from a read callback, not a count of zero.
    if (got == 0)
        return AVERROR_EOF;
    *reader->position += got;
    return got;
}

int64_t seekDownload(void *opaque, int64_t offset, int whence)
{
    auto *reader = static_cast<DownloadReader *>(opaque);
    const qint64 total = reader->download->total();
    // FFmpeg may add the AVSEEK_FORCE bit to any whence; it is masked off so the cases still
    // match.
    switch (whence & ~AVSEEK_FORCE) {
    // A question about the size, not a move: the position stays. A negative total means the length
    // is not known yet.
    case AVSEEK_SIZE:
        return total >= 0 ? total : AVERROR(ENOSYS);
    case SEEK_SET:
        *reader->position = offset;
        break;
    case SEEK_CUR:
        *reader->position += offset;
        break;
    // Only this move needs the length: with a total of 1000, an offset of -128 lands on 872.
    case SEEK_END:
        if (total < 0)
            return AVERROR(ENOSYS);
        *reader->position = total + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    return *reader->position;
}

} // namespace

MediaFileDecoder::MediaFileDecoder(std::shared_ptr<std::atomic_bool> cancel) : m_cancel(std::move(cancel))
{
    quietCodecLog();
}

MediaFileDecoder::~MediaFileDecoder()
{
    // The format goes first, since it reads through m_io. AVFMT_FLAG_CUSTOM_IO keeps it from
    // freeing m_io, which is released below; a stream opened by address has none.
    avformat_close_input(&m_format);
    if (m_io) {
        delete static_cast<DownloadReader *>(m_io->opaque);
        // Freed through the context, not through the pointer open allocated: FFmpeg may have
        // replaced that buffer meanwhile.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

bool MediaFileDecoder::open(ProgressiveDownload &download)
{
    // Only borrowed: the download must outlive the reading. A set pointer also tells canSeek that
    // this is a file and not a stream.
    m_download = &download;
    auto *buffer = static_cast<unsigned char *>(av_malloc(kIoBufferBytes));
    m_io = avio_alloc_context(buffer, kIoBufferBytes, 0, new DownloadReader{&download, &m_readPosition},
                              readDownload, nullptr, seekDownload);
    m_format = avformat_alloc_context();
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // The bytes come from our own reader: the demuxer itself may open nothing.
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    return openInput(&options, QByteArray());
}

bool MediaFileDecoder::openStream(const QString &url, const QByteArray &connectData)
{
    if (!MediaProtocols::isStreamUrl(url)) {
        m_error = QStringLiteral("not an rtmp or rtmpt address");
        return false;
    }
    m_format = avformat_alloc_context();
    AVDictionary *options = MediaProtocols::openOptions(MediaProtocols::streamProtocols(), kStreamTimeoutSeconds);
    if (!connectData.isEmpty())
        av_dict_set(&options, "rtmp_conn", connectData.constData(), 0);
    return openInput(&options, url.toUtf8());
}

bool MediaFileDecoder::openInput(AVDictionary **options, const QByteArray &url)
{
    // Set before the input is opened, so that opening can be interrupted too. The callback gets a
    // bare pointer; the m_cancel member keeps the flag alive as long as the decoder.
    m_format->interrupt_callback = {[](void *abort) { return static_cast<const std::atomic_bool *>(abort)->load() ? 1 : 0; },
                                    m_cancel.get()};
    // With a download there is no address, only pb. On failure FFmpeg frees the context and nulls
    // m_format, which the destructor and duration() cope with.
    const int opened = avformat_open_input(&m_format, url.isEmpty() ? nullptr : url.constData(), nullptr, options);
    av_dict_free(options);
    if (opened < 0) {
        m_error = avErrorText(opened);
        return false;
    }
    if (const int found = avformat_find_stream_info(m_format, nullptr); found < 0) {
        m_error = avErrorText(found);
        return false;
    }
    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    const int sound = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // A negative index is no failure here: the media may have pictures alone.
    if (sound >= 0) {
        const AVCodecParameters *parameters = m_format->streams[sound]->codecpar;
        const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
        if (!codec) {
            m_error = QStringLiteral("no decoder for the media's sound");
            return false;
        }
        m_codec.reset(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(m_codec.get(), parameters);
        if (const int ready = avcodec_open2(m_codec.get(), codec, nullptr); ready < 0) {
            m_error = avErrorText(ready);
            return false;
        }
        m_stream = sound;
    }
    // After the sound, because openPictures looks at m_codec to decide whether a picture failure
    // is fatal.
    if (!openPictures())
        return false;
    if (!m_codec && !m_videoCodec) {
        m_error = QStringLiteral("no sound or pictures in the media");
        return false;
    }
    // A missing stream counts as ended from the start, so receive never touches its null codec and
    // the end waits only for the other one.
    m_soundEnded = !m_codec;
    m_picturesEnded = !m_videoCodec;
    return true;
}

bool MediaFileDecoder::openPictures()
{
    const int pictures = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (pictures < 0 || (m_format->streams[pictures]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        return true;    // sound alone, or a sound file's cover picture
    const AVCodecParameters *parameters = m_format->streams[pictures]->codecpar;
    const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) {
        if (m_codec)
            return true;    // the sound still plays
        m_error = QStringLiteral("no decoder for the media's pictures");
        return false;
    }
    // Kept local until it has opened: if that fails and the sound plays on, hasPictures() must
    // stay false.
    CodecContextPtr context(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(context.get(), parameters);
    PictureScaler::limitDecoder(context.get());
    if (const int ready = avcodec_open2(context.get(), codec, nullptr); ready < 0) {
        if (m_codec)
            return true;
        m_error = avErrorText(ready);
        return false;
    }
    m_videoCodec = std::move(context);
    m_videoStream = pictures;
    return true;
}

void MediaFileDecoder::setPictureBox(QSize box)
{
    // Both sides share one atomic value, so the decoding thread never pairs the width of one box
    // with the height of another: 640x360 is stored as 640 in the upper half and 360 in the lower.
    // Negative sides become 0, as their sign bits would spill into the other half.
    m_box = (qint64(std::max(0, box.width())) << 32) | qint64(std::max(0, box.height()));
}

double MediaFileDecoder::duration() const
{
    if (!m_format || m_format->duration == AV_NOPTS_VALUE || m_format->duration <= 0)
        return std::numeric_limits<double>::quiet_NaN();
    // FFmpeg counts in microseconds here: 2500000 gives 2.5 seconds.
    return double(m_format->duration) / AV_TIME_BASE;
}

bool MediaFileDecoder::canSeek() const
{
    return m_download && std::isfinite(duration());
}

qint64 MediaFileDecoder::bytePosition() const
{
    return m_readPosition;
}

// Takes one waiting frame, sound before pictures. An empty result means the codecs want more
// input, and next then reads a packet.
std::optional<MediaFileDecoder::Step> MediaFileDecoder::receive(Pcm &sound, Picture &picture)
{
    if (!m_soundEnded) {
        const int received = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (received == 0) {
            const AVRational base = m_format->streams[m_stream]->time_base;
            // A frame without a timestamp starts where the last sound ended. For example, pts
            // 88200 at a time base of 1/44100 starts at 2.0 s; if it gives 35280 bytes, the next
            // untimed frame starts at 2.2 s.
            if (m_frame->pts != AV_NOPTS_VALUE)
                m_nextSeconds = double(m_frame->pts) * av_q2d(base);
            sound.startSeconds = m_nextSeconds;
            sound.samples = m_resampler.convert(m_frame.get());
            m_nextSeconds = sound.endSeconds();
            av_frame_unref(m_frame.get());
            return sound.samples.isEmpty() ? Step::Nothing : Step::Sound;
        }
        // EAGAIN normally asks for another packet; while draining none will come, so it counts as
        // the end.
        m_soundEnded = received == AVERROR_EOF || (m_draining && received == AVERROR(EAGAIN));
    }
    if (!m_picturesEnded) {
        const int received = avcodec_receive_frame(m_videoCodec.get(), m_frame.get());
        if (received == 0) {
            const int64_t pts = m_frame->best_effort_timestamp;
            picture.seconds = pts == AV_NOPTS_VALUE ? 0 : double(pts) * av_q2d(m_format->streams[m_videoStream]->time_base);
            // Read once, so both halves belong to the same box even if it changes now.
            const qint64 box = m_box;
            const QSize source(m_frame->width, m_frame->height);
            // Keeps the shape: a 1920x1080 picture in a 640x480 box becomes 640x360.
            const QSize fit = source.scaled(QSize(int(box >> 32), int(box & 0xffffffff)), Qt::KeepAspectRatio);
            picture.image = m_scaler.convert(m_frame.get(), fit, true);
            av_frame_unref(m_frame.get());
            return picture.image.isNull() ? Step::Nothing : Step::Picture;   // an oversized picture is skipped
        }
        m_picturesEnded = received == AVERROR_EOF || (m_draining && received == AVERROR(EAGAIN));
    }
    if (m_soundEnded && m_picturesEnded)
        return Step::End;
    // The input is used up, so next must not go on to read another packet.
    if (m_draining)
        return Step::Nothing;
    return std::nullopt;
}

MediaFileDecoder::Step MediaFileDecoder::next(Pcm &sound, Picture &picture)
{
    sound = Pcm{};
    picture = Picture{};
    if (const std::optional<Step> step = receive(sound, picture))
        return *step;

    const int read = av_read_frame(m_format, m_packet.get());
    if (read == AVERROR_EOF) {
        // The null packets make the codecs give up the frames they still hold; later calls collect
        // these through receive until it answers End.
        m_draining = true;
        if (m_codec)
            avcodec_send_packet(m_codec.get(), nullptr);
        if (m_videoCodec)
            avcodec_send_packet(m_videoCodec.get(), nullptr);
        return Step::Nothing;
    }
    if (read < 0) {
        m_error = avErrorText(read);
        return Step::Failed;
    }
    // A broken packet only loses its sound or its picture.
    if (m_codec && m_packet->stream_index == m_stream)
        avcodec_send_packet(m_codec.get(), m_packet.get());
    else if (m_videoCodec && m_packet->stream_index == m_videoStream)
        avcodec_send_packet(m_videoCodec.get(), m_packet.get());
    // The one packet is reused for each read, so its data is released whether or not a codec took
    // it.
    av_packet_unref(m_packet.get());
    return Step::Nothing;
}

bool MediaFileDecoder::seek(double seconds)
{
    if (!canSeek())
        return false;
    // Microseconds again, as stream -1 below uses that unit: 12.5 s becomes 12500000, and a
    // negative time becomes 0.
    const int64_t target = int64_t(std::max(0.0, seconds) * AV_TIME_BASE);
    // The open range accepts any place the demuxer finds, so decoding may resume away from the
    // target. A failed seek leaves the codecs and flags as they were.
    if (avformat_seek_file(m_format, -1, INT64_MIN, target, INT64_MAX, 0) < 0)
        return false;
    // Drops frames of the old place and lets a drained codec take packets again.
    if (m_codec)
        avcodec_flush_buffers(m_codec.get());
    if (m_videoCodec)
        avcodec_flush_buffers(m_videoCodec.get());
    // Streams that had ended run again, so a seek also works after End.
    m_soundEnded = !m_codec;
    m_picturesEnded = !m_videoCodec;
    m_draining = false;
    m_nextSeconds = seconds;
    return true;
}


} // namespace platform::media
