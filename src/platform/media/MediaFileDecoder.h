#pragma once

#include "platform/media/FfmpegPtr.h"
#include "platform/media/PictureScaler.h"
#include "platform/media/SoundResampler.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

struct AVFormatContext;
struct AVIOContext;

namespace platform::media {

class ProgressiveDownload;

// The sound and pictures of a media file or stream, in the order of its time line: sound
// decoded to 16-bit stereo at 44.1 kHz (the players' output format), pictures to 32-bit RGB
// scaled to fit the picture box with their shape kept. A media needs sound or pictures, not
// both; a cover picture attached to a sound file is not a picture stream. Reads either from a
// progressive download or, for a stream, from the network itself; both only through the
// allowed protocols.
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
    struct Picture {
        QImage image;
        double seconds = 0;
    };
    enum class Step { Sound, Picture, Nothing, End, Failed };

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

    bool hasSound() const { return bool(m_codec); }
    bool hasPictures() const { return bool(m_videoCodec); }
    // The box pictures are scaled to fit (empty: their own size); any thread.
    void setPictureBox(QSize box);

    // Hands out what one decoded frame gave, or reads one packet: `Nothing` when a packet gave
    // nothing yet (or belonged to no stream played here).
    Step next(Pcm &sound, Picture &picture);
    bool seek(double seconds);

private:
    bool openInput(AVDictionary **options, const QByteArray &url);
    bool openPictures();
    std::optional<Step> receive(Pcm &sound, Picture &picture);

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
    int m_videoStream = -1;
    CodecContextPtr m_videoCodec;
    PictureScaler m_scaler;
    std::atomic<qint64> m_box{0};
    bool m_soundEnded = false;
    bool m_picturesEnded = false;
    bool m_draining = false;
    QString m_error;
};

} // namespace platform::media
