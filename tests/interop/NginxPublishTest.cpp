/*
 * Publishes a generated H.264 and Speex file through our own client to a local nginx and checks
 * that ffprobe, reading the stream back, finds both codecs. The fixture is made and parsed first;
 * then nginx starts, the peer publishes, and the metadata goes out ahead of the media. FlvPacer
 * feeds the tags from a timer, so media keeps flowing while the test's event loop waits for
 * ffprobe to end. A missing tool or codec skips the test, while a failure in our reader or
 * publisher fails it.
 */
#include "interop/ExternalTool.h"
#include "interop/NginxRtmpServer.h"
#include "interop/StreamPeer.h"
#include "platform/amf/Amf.h"
#include "platform/media/FlvAudioTag.h"
#include "platform/media/FlvFile.h"
#include "platform/media/FlvVideoTag.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace interop;
using platform::Value;
using platform::media::FlvAudioTag;
using platform::media::FlvFile;
using platform::media::FlvTag;
using platform::media::FlvVideoTag;

namespace {

// Sends the file's tags into a published stream at their own pace, over and over (a player
// that joins late needs frames that come after it), with the codec headers only once.
class FlvPacer
{
public:
    // Keeps references, so the file and the stream must outlive the pacer. The file needs at least
    // one tag, because pump() indexes the list straight away. That first pump() sends the opening
    // 200 ms without waiting for a timer tick.
    FlvPacer(const FlvFile &file, platform::net::NetStream &stream) : m_file(file), m_stream(stream)
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { pump(); });
        m_timer.start(20);
        pump();
    }
    int sent() const { return m_sent; }

private:
    void pump()
    {
        // Keep a fifth of a second ahead of real time, as a live encoder's buffer would.
        const qint64 horizon = m_clock.elapsed() + 200;
        while (true) {
            // Each pass is shifted so that timestamps keep rising: with a last tag at 1900 ms, the
            // second pass starts at 2000 and the third at 4000. The 100 ms gap is one frame at the
            // fixture's 10 frames per second.
            if (m_index == m_file.tags.size()) {
                m_index = 0;
                m_offset += m_file.tags.last().timestampMs + 100;
                m_looped = true;
            }
            const FlvTag &tag = m_file.tags[m_index];
            const quint32 at = m_offset + tag.timestampMs;
            // A tag that is not due leaves m_index alone, so a later tick tries it again. At 20 ms
            // elapsed the horizon is 220: a tag at 200 goes out, one at 300 waits until 100 ms
            // have passed.
            if (at > horizon)
                return;
            // Advance before the header test, or the continue below would loop on the same header
            // forever.
            ++m_index;
            if (m_looped && isHeader(tag))
                continue;
            if (tag.type == FlvTag::Type::Audio)
                m_stream.sendAudio(at, tag.payload);
            else if (tag.type == FlvTag::Type::Video)
                m_stream.sendVideo(at, tag.payload);
            // A script tag of the first pass matches neither branch, as the test sends the
            // metadata itself, yet it is counted here.
            ++m_sent;
        }
    }
    // Picks the tags that later passes leave out. A video payload that does not unpack is not
    // taken for a header and is sent as it is.
    static bool isHeader(const FlvTag &tag)
    {
        if (tag.type == FlvTag::Type::Script)
            return true;
        if (tag.type != FlvTag::Type::Video)
            return false;
        const auto video = FlvVideoTag::unpack(tag.payload);
        return video && video->isAvcSequenceHeader();
    }

    const FlvFile &m_file;
    platform::net::NetStream &m_stream;
    QElapsedTimer m_clock;
    QTimer m_timer;
    qsizetype m_index = 0;
    quint32 m_offset = 0;
    bool m_looped = false;
    int m_sent = 0;
};

} // namespace

TEST(NginxInterop, OurAmf0PublisherIsReadBackByFfprobeWithItsCodecs)
{
    NginxRtmpServer nginx;
    if (const QString reason = nginx.missingReason(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    const ExternalTool ffmpeg(QStringLiteral("ffmpeg"));
    const ExternalTool ffprobe(QStringLiteral("ffprobe"));
    if (!ffmpeg.isAvailable() || !ffprobe.isAvailable())
        GTEST_SKIP() << "ffmpeg or ffprobe is not installed";

    // A two-second H.264 + Speex fixture made here, read with our FLV reader.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fixture = dir.filePath(QStringLiteral("fixture.flv"));
    // Two seconds at 10 frames per second give about 20 video tags, enough for the minimum of 10
    // below. With -g 10 a keyframe comes at least once a second, so a reader that joins late soon
    // has one to start decoding from.
    const ExternalTool::Result made = ffmpeg.run({"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                                                  "testsrc=size=160x120:rate=10", "-f", "lavfi", "-i",
                                                  "sine=frequency=440:sample_rate=16000", "-t", "2", "-c:v", "libx264",
                                                  "-profile:v", "baseline", "-pix_fmt", "yuv420p", "-g", "10", "-c:a",
                                                  "libspeex", "-ar", "16000", "-ac", "1", fixture});
    if (!made.ok())
        GTEST_SKIP() << "ffmpeg cannot make an H.264 + Speex fixture here: " << made.errors.toStdString();
    const FlvFile::ParseResult parsed = FlvFile::load(fixture);
    ASSERT_TRUE(parsed.ok()) << parsed.error.toStdString();
    const FlvFile &file = parsed.file;
    int videoTags = 0;
    int audioTags = 0;
    for (const FlvTag &tag : file.tags) {
        if (tag.type == FlvTag::Type::Video) {
            const auto video = FlvVideoTag::unpack(tag.payload);
            ASSERT_TRUE(video);
            EXPECT_EQ(video->codec, FlvVideoTag::Codec::Avc);
            ++videoTags;
        } else if (tag.type == FlvTag::Type::Audio) {
            const auto audio = FlvAudioTag::unpack(tag.payload);
            ASSERT_TRUE(audio);
            EXPECT_EQ(audio->format, FlvAudioTag::Format::Speex);
            ++audioTags;
        }
    }
    ASSERT_GE(videoTags, 10);
    ASSERT_GE(audioTags, 10);
    // The first payload is decoded as metadata further down, so it has to be a script tag.
    ASSERT_TRUE(file.tags.first().type == FlvTag::Type::Script);

    ASSERT_TRUE(nginx.start()) << nginx.error().toStdString();
    StreamPeer publisher;
    ASSERT_TRUE(publisher.open(nginx.url())) << publisher.connectionCodes.join(", ").toStdString();
    publisher.stream->publish(QStringLiteral("ours"));
    // Data and media wait for the server to accept the publish request.
    ASSERT_TRUE(publisher.waitForCode(QStringLiteral("NetStream.Publish.Start"))) << publisher.codes.join(", ").toStdString();

    // The file's own metadata becomes the stream's data frame.
    const platform::amf::DecodeResult metadata = platform::amf::decodeAmf0All(file.tags.first().payload);
    ASSERT_TRUE(metadata.ok());
    ASSERT_FALSE(metadata.values.isEmpty());
    EXPECT_EQ(metadata.values.first().toString(), "onMetaData");
    // The decoded list already begins with "onMetaData", so the whole list is passed on as the
    // arguments after the handler name.
    EXPECT_TRUE(publisher.stream->send(QStringLiteral("@setDataFrame"), metadata.values));

    // Declared after the parsed file and the publisher, so it is destroyed before both and its
    // timer cannot fire into a dead stream.
    FlvPacer pacer(file, *publisher.stream);
    auto probe = ffprobe.start({"-hide_banner", "-v", "error", "-show_entries", "stream=codec_name,codec_type", "-of",
                                "compact", nginx.url(QStringLiteral("ours"))});
    ASSERT_TRUE(probe->waitForStarted(10000));
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(probe.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    guard.start(30000);
    // If ffprobe ended before its finished signal was connected, nothing but the 30-second guard
    // would end the loop, so the state is checked first.
    if (probe->state() != QProcess::NotRunning)
        loop.exec();
    ASSERT_EQ(probe->state(), QProcess::NotRunning) << "ffprobe did not finish";
    const QString report = QString::fromUtf8(probe->readAllStandardOutput());
    const QString errors = QString::fromUtf8(probe->readAllStandardError());
    EXPECT_EQ(probe->exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(report.contains("codec_name=h264|codec_type=video")) << report.toStdString() << errors.toStdString();
    EXPECT_TRUE(report.contains("codec_name=speex|codec_type=audio")) << report.toStdString() << errors.toStdString();
    EXPECT_GT(pacer.sent(), 0);
    EXPECT_TRUE(publisher.connection.isConnected());
}
