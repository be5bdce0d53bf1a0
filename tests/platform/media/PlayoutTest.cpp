// Playout rules of one played stream, driven by a scripted clock: bodies arrive when the script
// says, the worker serves every few milliseconds of fake time, and a fake sound card plays at
// that clock.

#include "MediaTestSupport.h"

#include "platform/media/FlvAudioTag.h"
#include "platform/media/FlvVideoTag.h"
#include "platform/media/MediaThreads.h"
#include "platform/media/PlayWorker.h"
#include "platform/media/SoundDrain.h"
#include "platform/media/SoundSink.h"
#include "platform/media/SyntheticVideoSource.h"
#include "platform/media/VideoEncoder.h"

#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

using namespace platform::media;

namespace {

constexpr int kAudioMs = 20;
constexpr int kFrameMs = 66;
constexpr qint64 kLive0 = 50000;

// A sound card on the test's clock that, like a device with a start threshold, holds
// `deviceMs` of silence in front of the first sound after it ran dry.
class FakeSink : public SoundSink
{
public:
    FakeSink(const qint64 &now, int deviceMs) : m_now(now), m_deviceMs(deviceMs) {}

    void write(const QByteArray &pcm) override
    {
        if (m_drain.queuedMs(m_now) == 0)
            m_drain.add(m_now, qint64(m_deviceMs) * 1000);
        m_drain.add(m_now, qint64(pcm.size() / 4) * 1000000 / 44100);
        const auto *frames = reinterpret_cast<const qint16 *>(pcm.constData());
        bodies.push_back(frames[0]);
        for (qsizetype i = 0; i < pcm.size() / 4; ++i)
            left.push_back(frames[2 * i]);
    }
    int queuedMs() const override { return int(m_drain.queuedMs(m_now)); }
    int nominalLatencyMs() const override { return m_deviceMs; }
    void setVolume(double) override {}
    void setPaused(bool paused) override { m_drain.setPaused(m_now, paused); }
    void clear() override { m_drain.clear(m_now); }

    // The number each written body carried in its samples.
    std::vector<int> bodies;
    // Every sample written, left channel.
    std::vector<int> left;

private:
    const qint64 &m_now;
    int m_deviceMs;
    SoundDrain m_drain;
};

// 20 ms of 44.1 kHz stereo sound whose samples all carry `number`.
QByteArray soundBody(int number)
{
    FlvAudioTag tag;
    tag.format = FlvAudioTag::Format::LinearPcmLittleEndian;
    tag.rate = FlvAudioTag::Rate::k44;
    tag.stereo = true;
    tag.data = QByteArray(882 * 4, '\0');
    auto *samples = reinterpret_cast<qint16 *>(tag.data.data());
    std::fill_n(samples, 882 * 2, qint16(number));
    return tag.pack();
}

// A small H.264 stream at 15 pictures a second (one every 66 ms), a key frame every
// `keyInterval` pictures, by timestamp; the sequence header comes at 0 with the first picture.
std::multimap<quint32, QByteArray> pictureBodies(int count, int keyInterval)
{
    VideoEncoder encoder;
    VideoEncoderSettings settings;
    settings.width = 64;
    settings.height = 48;
    settings.keyFrameInterval = keyInterval;
    EXPECT_TRUE(encoder.open(settings));
    std::multimap<quint32, QByteArray> bodies;
    for (int i = 0; i < count; ++i) {
        for (const EncodedTag &tag : encoder.encode(SyntheticVideoSource::pattern(QSize(64, 48), i), quint32(i * kFrameMs)))
            bodies.emplace(tag.timestampMs, tag.body);
    }
    return bodies;
}

// An AAC tone (44.1 kHz stereo): its configuration body and then its sound bodies, each 1024
// samples long.
struct AacStream
{
    QByteArray header;
    std::vector<QByteArray> bodies;
};

AacStream aacStream(int count)
{
    AacStream stream;
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        return stream;
    AVCodecContext *context = avcodec_alloc_context3(codec);
    context->sample_rate = 44100;
    av_channel_layout_default(&context->ch_layout, 2);
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->bit_rate = 96000;
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVFrame *frame = av_frame_alloc();
    AVPacket *packet = av_packet_alloc();
    if (avcodec_open2(context, codec, nullptr) == 0) {
        FlvAudioTag header = FlvAudioTag::forCodec(FlvAudioTag::Format::Aac, 44100,
                                                   QByteArray(reinterpret_cast<const char *>(context->extradata), context->extradata_size));
        header.aacPacketType = FlvAudioTag::AacPacketType::SequenceHeader;
        stream.header = header.pack();
        frame->nb_samples = context->frame_size;
        frame->format = context->sample_fmt;
        frame->sample_rate = context->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        av_frame_get_buffer(frame, 0);
        for (int i = 0; int(stream.bodies.size()) < count && i < count + 8; ++i) {
            av_frame_make_writable(frame);
            for (int channel = 0; channel < 2; ++channel) {
                auto *samples = reinterpret_cast<float *>(frame->data[channel]);
                for (int n = 0; n < frame->nb_samples; ++n)
                    samples[n] = 0.3f * std::sin(2 * 3.14159265f * 440 * float(i * frame->nb_samples + n) / 44100);
            }
            frame->pts = qint64(i) * frame->nb_samples;
            avcodec_send_frame(context, frame);
            while (avcodec_receive_packet(context, packet) == 0) {
                FlvAudioTag body = FlvAudioTag::forCodec(FlvAudioTag::Format::Aac, 44100,
                                                         QByteArray(reinterpret_cast<const char *>(packet->data), packet->size));
                body.aacPacketType = FlvAudioTag::AacPacketType::Raw;
                stream.bodies.push_back(body.pack());
                av_packet_unref(packet);
            }
        }
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return stream;
}

class Playout : public ::testing::Test
{
protected:
    void start(int bufferMs, int deviceMs = 0)
    {
        auto sink = std::make_unique<FakeSink>(now, deviceMs);
        this->sink = sink.get();
        worker = std::make_unique<PlayWorker>([this] { return now; }, std::move(sink));
        worker->setBufferMs(bufferMs);
        QObject::connect(worker.get(), &PlayWorker::pictureReady, [this] { ++deliveries; });
    }
    // Pushes sound (every 20 ms) and pictures of stream time [from, to) in timestamp order.
    void deliver(qint64 from, qint64 to, bool sound = true)
    {
        std::multimap<qint64, std::pair<bool, QByteArray>> due;
        for (qint64 ts = (from + kAudioMs - 1) / kAudioMs * kAudioMs; sound && ts < to; ts += kAudioMs)
            due.emplace(ts, std::make_pair(false, soundBody(int(ts / kAudioMs))));
        for (auto it = pictures.lower_bound(quint32(from)); it != pictures.end() && it->first < to; ++it)
            due.emplace(it->first, std::make_pair(true, it->second));
        for (const auto &[ts, body] : due)
            worker->push(body.first, quint32(ts), body.second);
    }
    // Fake time passes in steps of 5 ms; both sides serve at each, and a picture handed over
    // is checked against what is heard.
    void serve(qint64 ms)
    {
        for (qint64 end = now + ms; now < end;) {
            now += 5;
            worker->sound().service();
            worker->service();
            if (auto picture = worker->pictures().take()) {
                ASSERT_FALSE(picture->image.isNull());
                if (lastShown < 0)
                    firstShown = picture->timestampMs;
                lastShown = picture->timestampMs;
                if (picture->heardMs >= 0)
                    offsets.push_back(qint64(picture->timestampMs) - picture->heardMs);
            }
        }
    }
    qint64 latency() const { return worker->liveEdgeMs() - worker->audioClockMs(); }

    qint64 now = 50000;
    FakeSink *sink = nullptr;
    std::unique_ptr<PlayWorker> worker;
    std::multimap<quint32, QByteArray> pictures;
    int deliveries = 0;
    qint64 firstShown = -1;
    qint64 lastShown = -1;
    std::vector<qint64> offsets;     // picture time minus heard time, for each picture shown
};

struct StallCase
{
    int bufferMs;
    int deviceMs;
};

class PlayoutAfterStall : public Playout, public ::testing::WithParamInterface<StallCase>
{
};

// A relay holds the stream for a second and then lets it through at once: the backlog of sound
// is dropped, both clocks return to the live edge, and pictures stay in step with the sound.
TEST_P(PlayoutAfterStall, ReturnsToTheLiveEdgeInStep)
{
    const auto [bufferMs, deviceMs] = GetParam();
    pictures = pictureBodies(60, 15);
    start(bufferMs, deviceMs);
    // Bodies arrive as they are made: stream time t arrives at `now` = base + t.
    const qint64 base = now;
    for (qint64 t = 0; t < 1500; t += 10) {
        deliver(t, t + 10);
        serve(10);
    }
    const qint64 before = latency();
    EXPECT_NEAR(before, bufferMs + deviceMs, 40);
    EXPECT_EQ(worker->counters().soundDroppedMs, 0);
    for (qint64 offset : offsets)
        EXPECT_TRUE(offset <= 5 && offset > -kFrameMs - 5) << offset;   // never early, at most a picture late

    // The stall: nothing for a second, then the second at once.
    serve(1000);
    ASSERT_EQ(now - base, 2500);
    deliver(1500, 2500);
    offsets.clear();
    qint64 backAfter = -1;
    for (qint64 t = 2500; t < 4000; t += 10) {
        serve(10);
        if (backAfter < 0 && std::abs(latency() - before) <= 80)
            backAfter = t - 2500;
        deliver(t, t + 10);
    }
    EXPECT_GE(backAfter, 0);
    EXPECT_LT(backAfter, 2000);
    EXPECT_NEAR(latency(), before, 80);
    const auto counters = worker->counters();
    // What the buffer time holds back of the burst still plays.
    EXPECT_GT(counters.soundDroppedMs, 1000 - bufferMs - 100);
    EXPECT_LE(counters.soundDroppedMs, 1000 - bufferMs);
    ASSERT_FALSE(offsets.empty());
    for (qint64 offset : offsets)
        EXPECT_TRUE(offset <= 5 && offset > -kFrameMs - 5) << offset;
    // The sound went on with the newest bodies, in order.
    EXPECT_TRUE(std::is_sorted(sink->bodies.begin(), sink->bodies.end()));
    EXPECT_GE(lastShown, 3800 - bufferMs - deviceMs - kFrameMs - 60);
}

INSTANTIATE_TEST_SUITE_P(, PlayoutAfterStall,
                         ::testing::Values(StallCase{0, 0}, StallCase{400, 0}, StallCase{0, 200}),
                         [](const auto &info) {
                             return "buffer" + std::to_string(info.param.bufferMs) + "device"
                                 + std::to_string(info.param.deviceMs);
                         });

// After a stall the burst comes in body by body. The sound side, served when only the first of
// it is in, plays that; pictures served before the sound side has seen the rest wait for it
// instead of following sound a second behind the live edge that is dropped a moment later.
TEST_F(Playout, PicturesWaitForTheSoundSideToDropAStallsBacklog)
{
    pictures = pictureBodies(45, 15);          // key frames at 0, 990, 1980
    start(0);
    for (qint64 t = 0; t < 1000; t += 10) {
        deliver(t, t + 10);
        serve(10);
    }
    now += 1000;                                // the stall
    deliver(1000, 1100);
    worker->sound().service();
    now += 60;                                  // the rest of the burst is still being read
    deliver(1100, 2060);
    worker->service();
    const auto picture = worker->pictures().take();
    EXPECT_FALSE(picture && picture->heardMs < 2060 - 300) << "shown against " << picture->heardMs;
    // Once the sound side dropped the backlog, pictures go on from the newest key frame.
    serve(50);
    EXPECT_GE(lastShown, 1980);
}

// A worker thread that could not serve for a moment (a busy machine) leaves a small lag: the
// sound goes on, a little faster and without clicks, until the lag is gone, instead of losing
// the whole backlog.
TEST_F(Playout, ASmallLagIsPlayedOffFaster)
{
    start(0);
    for (qint64 t = 0; t < 1000; t += 10) {
        deliver(t, t + 10);
        serve(10);
    }
    const qint64 before = latency();
    deliver(1000, 1200);            // 200 ms come while the thread is busy
    now += 200;
    serve(10);
    for (qint64 t = 1200; t < 3000; t += 10) {
        deliver(t, t + 10);
        serve(10);
    }
    const auto counters = worker->counters();
    EXPECT_GT(counters.soundDroppedMs, 100);
    EXPECT_LT(counters.soundDroppedMs, 200);
    EXPECT_LE(latency(), before + 65);      // back within the margin
    EXPECT_TRUE(std::is_sorted(sink->bodies.begin(), sink->bodies.end()));
    // Where a body was left out the sound fades across: no step between two samples is larger
    // than between two bodies that follow each other (their numbers differ by one).
    int largestStep = 0;
    for (std::size_t i = 1; i < sink->left.size(); ++i)
        largestStep = std::max(largestStep, std::abs(sink->left[i] - sink->left[i - 1]));
    EXPECT_LE(largestStep, 1);
}

// Pictures far behind the clock start again from the newest due key frame instead of decoding
// every picture since; only the last due picture is converted and handed over, once, however
// many services pass before the interface thread takes it.
TEST_F(Playout, LatePicturesSkipToTheNewestDueKeyFrameAndCoalesce)
{
    pictures = pictureBodies(60, 15);          // key frames at 0, 990, 1980, 2970, 3960
    start(0);
    deliver(0, 10, false);
    worker->service();
    // 3.5 s of pictures come at once, as after a stall.
    now += 3500;
    deliver(10, 3500, false);
    worker->service();
    worker->service();
    auto counters = worker->counters();
    EXPECT_EQ(counters.picturesDecoded, 1 + 9); // 0, then 2970 .. 3498
    EXPECT_EQ(counters.picturesDropped, 44);
    EXPECT_EQ(deliveries, 1);
    auto picture = worker->pictures().take();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->timestampMs, 53u * kFrameMs);
    EXPECT_FALSE(picture->image.isNull());

    // Pictures nothing refers to are not even decoded when a later one is due with them.
    start(0);
    pictures.clear();
    const auto stream = pictureBodies(6, 15);
    for (auto [ts, body] : stream) {
        auto tag = FlvVideoTag::unpack(body);
        if (ts > 0 && tag->frameType == FlvVideoTag::FrameType::Inter)
            tag->frameType = FlvVideoTag::FrameType::DisposableInter;
        pictures.emplace(ts, tag->pack());
    }
    deliver(0, 340, false);
    worker->service();
    counters = worker->counters();
    EXPECT_EQ(counters.picturesDecoded, 2);     // the key frame and the last
    EXPECT_EQ(counters.picturesDropped, 4);
}

// Long behind with no key frame due, the pictures that cannot be shown in time are dropped and
// decoding waits for the next key frame; a queue pushed past its span drops its oldest.
TEST_F(Playout, FarBehindWithoutKeyFrameWaitsForTheNext)
{
    pictures = pictureBodies(135, 90);         // key frames at 0 and 5940
    start(0);
    for (qint64 t = 0; t < 1000; t += 10) {
        deliver(t, t + 10, false);
        serve(10);
    }
    const int shownBefore = worker->counters().picturesShown;
    EXPECT_GT(shownBefore, 10);
    // A machine that stopped for 2.5 s: the pictures of that time wait all at once.
    now += 2500;
    deliver(1000, 3500, false);
    for (qint64 t = 3500; t < 5900; t += 10) {
        serve(10);
        deliver(t, t + 10, false);
    }
    auto counters = worker->counters();
    EXPECT_EQ(counters.picturesShown, shownBefore);
    EXPECT_GT(counters.picturesDropped, 60);
    for (qint64 t = 5900; t < 6100; t += 10) {
        serve(10);
        deliver(t, t + 10, false);
    }
    EXPECT_GT(worker->counters().picturesShown, shownBefore);
    EXPECT_GE(lastShown, 5940);

    // Without anyone serving, a queue keeps at most 10 s.
    start(0);
    pictures = pictureBodies(200, 15);         // 13.2 s
    worker->setPaused(true);
    for (qint64 t = 0; t < 14000; t += 500) {
        now += 500;
        deliver(t, t + 500, false);
    }
    EXPECT_EQ(worker->counters().picturesDropped, 200 - 152);
}

// A picture decoder that holds its media thread for long (a large picture on a slow machine)
// stops neither the sound of the other streams whose pictures share that thread nor its own
// stream's sound: sound is decoded and played apart. Real threads, the engine's own sound side.
TEST(PlayoutThreads, APictureDecoderHoldingItsThreadDoesNotStopSound)
{
    QThread pictureThread;
    pictureThread.start();
    std::vector<PlayWorker *> workers;
    for (int i = 0; i < 2; ++i) {
        auto *worker = new PlayWorker;
        // A second of sound comes at once; the buffer time keeps all of it due in time.
        worker->setBufferMs(1000);
        worker->moveToThread(&pictureThread);
        workers.push_back(worker);
    }
    {
        const mediatest::ThreadHold hold({&pictureThread});
        ASSERT_TRUE(hold.held());
        for (PlayWorker *worker : workers) {
            for (int ts = 0; ts < 1000; ts += kAudioMs)
                worker->push(false, quint32(ts), soundBody(ts / kAudioMs));
        }
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return std::all_of(workers.begin(), workers.end(),
                               [](PlayWorker *w) { return w->soundFramesPlayed() >= 44100 / 2; });
        }, 10000)) << workers[0]->soundFramesPlayed() << " and " << workers[1]->soundFramesPlayed()
                   << " sound frames played";
    }
    for (PlayWorker *worker : workers)
        MediaThreads::dispose(worker);
    pictureThread.quit();
    pictureThread.wait();
}

// Where a player joins a running stream, the codec header does not always come first: a server
// may send its kept header stamped when it was first sent (a jump back), a player may get
// pictures before the header, or join between key frames. Each way the pictures start at the
// first key frame the decoder can use, and none is shown that refers to a picture never got.
struct JoinCase
{
    const char *name;
    qint64 headerTs;        // when the header is pushed, in stream time
    int headerBefore;       // pushed just before this picture (and before the worker serves)
    int firstPicture;       // the first picture the player gets
    int firstShown;         // the first picture expected on screen
};

class PlayoutJoining : public Playout, public ::testing::WithParamInterface<JoinCase>
{
};

TEST_P(PlayoutJoining, StartsAtTheFirstUsableKeyFrame)
{
    const JoinCase join = GetParam();
    const auto stream = pictureBodies(60, 15);    // key frames at pictures 0, 15, 30 and 45
    QByteArray header;
    for (const auto &[ts, body] : stream)
        if (FlvVideoTag::unpack(body)->isAvcSequenceHeader())
            header = body;
    ASSERT_FALSE(header.isEmpty());
    constexpr qint64 kLive = kLive0;              // the stream has run this long
    start(0);
    int index = 0;
    for (const auto &[ts, body] : stream) {
        if (body == header)
            continue;
        if (index == join.headerBefore)
            worker->push(true, quint32(join.headerTs), header);
        if (index >= join.firstPicture) {
            worker->push(true, quint32(kLive + ts), body);
            serve(kFrameMs);
        }
        ++index;
    }
    EXPECT_EQ(firstShown, kLive + join.firstShown * kFrameMs);
    EXPECT_EQ(lastShown, kLive + 59 * kFrameMs);
}

// The same for sound: an AAC configuration kept by the server and stamped long ago, pushed with
// the live sound before the sound side served, still sets the decoder up.
TEST_F(Playout, AnAacConfigurationStampedLongAgoStillLetsTheSoundPlay)
{
    const AacStream stream = aacStream(60);
    ASSERT_FALSE(stream.header.isEmpty());
    ASSERT_EQ(stream.bodies.size(), 60u);
    start(0);
    worker->push(false, 0, stream.header);
    constexpr qint64 kBodyMs = 1024 * 1000 / 44100;
    for (size_t i = 0; i < stream.bodies.size(); ++i) {
        worker->push(false, quint32(kLive0 + qint64(i) * kBodyMs), stream.bodies[i]);
        serve(kBodyMs);
    }
    serve(200);
    // All but the encoder's first bodies (its start-up delay) are heard.
    EXPECT_GT(sink->left.size(), 50u * 1024);
}

// Each side sleeps on a timer set for the first body waiting. A new stream after a reset, and a
// body sorted in before that first one, are served when they come, not when that timer fires
// (up to a second later, when the sound side would drop their sound as a backlog). The sides
// run only where a push wakes them: the test delivers the wakes and never a timer.
class PlayoutWaking : public Playout, public ::testing::WithParamInterface<bool>
{
protected:
    bool video() const { return GetParam(); }
    qint64 at(int index) const { return qint64(index) * (video() ? kFrameMs : kAudioMs); }
    // Pushes the bodies of picture (sound body) `index`: the first picture comes with its header.
    void pushBody(int index)
    {
        if (!video()) {
            worker->push(false, quint32(at(index)), soundBody(index));
            return;
        }
        const auto [from, to] = pictures.equal_range(quint32(at(index)));
        for (auto it = from; it != to; ++it)
            worker->push(true, it->first, it->second);
    }
    std::size_t played() const
    {
        return video() ? std::size_t(worker->counters().picturesDecoded) : sink->bodies.size();
    }
    static void runWakes() { QCoreApplication::sendPostedEvents(); }
};

TEST_P(PlayoutWaking, ANewStreamAfterAResetIsServedAtOnce)
{
    pictures = pictureBodies(2, 15);
    start(0);
    pushBody(0);
    runWakes();
    now += 10;
    pushBody(1);
    runWakes();
    ASSERT_EQ(played(), 1u);        // the side waits on its timer for the second body

    worker->reset();
    pushBody(0);
    runWakes();
    EXPECT_EQ(played(), 2u);
}

TEST_P(PlayoutWaking, ABodySortedInBeforeTheFirstWaitingIsServedWhenDue)
{
    pictures = pictureBodies(3, 15);
    start(0);
    pushBody(0);
    runWakes();
    now += at(1) + 14;
    pushBody(2);
    runWakes();
    ASSERT_EQ(played(), 1u);

    pushBody(1);                    // late, and due already
    runWakes();
    EXPECT_EQ(played(), 2u);
}

INSTANTIATE_TEST_SUITE_P(, PlayoutWaking, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "Pictures" : "Sound"); });

INSTANTIATE_TEST_SUITE_P(, PlayoutJoining,
                         ::testing::Values(JoinCase{"HeaderFirst", kLive0, 0, 0, 0},
                                           JoinCase{"KeptHeaderStampedLongAgo", 0, 20, 20, 30},
                                           JoinCase{"HeaderAfterPictures", kLive0 + 20 * kFrameMs, 20, 10, 30},
                                           JoinCase{"BetweenKeyFrames", kLive0 + 20 * kFrameMs, 20, 20, 30}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
