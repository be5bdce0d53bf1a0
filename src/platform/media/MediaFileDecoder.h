#pragma once

#include "platform/media/FfmpegPtr.h"
#include "platform/media/SoundResampler.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>

struct AVFormatContext;
struct AVIOContext;

namespace platform::media {

class ProgressiveDownload;

// The sound of a media file or stream, decoded to 16-bit stereo at 44.1 kHz (the players'
// output format), in the order of its time line. Reads either from a progressive download or,
// for a stream, from the network itself; both only through the allowed protocols.
class MediaFileDecoder
{
public:
    static constexpr int kOutputRate = SoundResampler::kOutputRate;
    static constexpr int kOutputChannels = SoundResampler::kOutputChannels;

    struct Pcm {
        QByteArray samples;
        double startSeconds = 0;
        double endSeconds() const { return startSeconds + double(samples.size()) / (kOutputRate * kOutputChannels * 2); }
    };
    enum class Step { Sound, Nothing, End, Failed };

    explicit MediaFileDecoder(std::shared_ptr<std::atomic_bool> cancel);
    ~MediaFileDecoder();

    bool open(ProgressiveDownload &download);
    // `connectData`: extra connect arguments in FFmpeg's RTMP notation (none when empty).
    bool openStream(const QString &url, const QByteArray &connectData = QByteArray());
    QString error() const { return m_error; }

    // The media's length in seconds; NaN while unknown (live streams).
    double duration() const;
    bool canSeek() const;
    // Where the demuxer reads in the file: the decoder's own byte position.
    qint64 bytePosition() const;

    // Decodes one packet; `Nothing` when it carried no sound (another stream's packet).
    Step next(Pcm &out);
    bool seek(double seconds);

private:
    bool openInput(AVDictionary **options, const QByteArray &url);

    std::shared_ptr<std::atomic_bool> m_cancel;
    ProgressiveDownload *m_download = nullptr;
    qint64 m_readPosition = 0;
    AVIOContext *m_io = nullptr;
    AVFormatContext *m_format = nullptr;
    int m_stream = -1;
    CodecContextPtr m_codec;
    FramePtr m_frame;
    PacketPtr m_packet;
    SoundResampler m_resampler;
    double m_nextSeconds = 0;
    bool m_draining = false;
    QString m_error;
};

} // namespace platform::media
