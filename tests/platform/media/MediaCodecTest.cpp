/*
 * Runs synthetic pictures and tones through the encoders and feeds the resulting FLV tag bodies to
 * the decoders, checking codec, profile, size and loudness instead of exact coded bytes. The NAL
 * unit helpers are checked on fixed hex, since the AVC sequence header depends on the same record
 * layout. Other tests cover limits and failure: bandwidth caps, oversized pictures, garbage input
 * and the silence gate. Encoders and decoders carry state from call to call, so each case makes
 * its own and feeds it in time order.
 */
#include "support/HexBytes.h"
#include "MediaTestSupport.h"

#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioEncoder.h"
#include "platform/media/AudioProcessor.h"
#include "platform/media/AvcNalUnits.h"
#include "platform/media/FlvVideoTag.h"
#include "platform/media/SyntheticAudioSource.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoEncoder.h"

#include <gtest/gtest.h>

using namespace platform::media;

namespace {

TEST(AvcNalUnits, StartCodesOfBothLengthsBecomeLengthPrefixes)
{
    const QByteArray annexB = hex("00000001" "6742c016" "000001" "68ce3c80" "00000001" "65888400");
    EXPECT_EQ(AvcNalUnits::split(annexB).size(), 3);
    EXPECT_EQ(AvcNalUnits::toLengthPrefixed(annexB).toHex(),
              QByteArray("00000004" "6742c016" "00000004" "68ce3c80" "00000004" "65888400"));
    EXPECT_TRUE(AvcNalUnits::hasIdr(AvcNalUnits::toLengthPrefixed(annexB)));
    // The prefix claims 65535 bytes where one is left. That byte, 0x65, has the IDR type in its
    // low five bits, so a scan that ignored the length would wrongly report a key picture.
    EXPECT_FALSE(AvcNalUnits::hasIdr(hex("0000ffff65")));      // a length past the end
}

TEST(AvcNalUnits, ConfigurationRecordCarriesProfileLevelAndParameterSets)
{
    const QByteArray record = AvcNalUnits::configurationRecord(hex("00000001" "6742c016aa" "00000001" "68ce3c80"));
    // The three bytes after the leading 01 are copied from the SPS just behind its 0x67: profile,
    // compatibility flags and level. ff announces four-byte length prefixes, e1 one SPS; each
    // parameter set follows its 16-bit length.
    EXPECT_EQ(record.toHex(), QByteArray("0142c016ffe1" "0005" "6742c016aa" "01" "0004" "68ce3c80"));
    EXPECT_TRUE(AvcNalUnits::configurationRecord(hex("00000001" "68ce3c80")).isEmpty());   // no SPS
}

TEST(VideoEncoder, BaselinePicturesDecodeBackToThePattern)
{
    VideoEncoder encoder;
    VideoEncoderSettings settings;
    settings.keyFrameInterval = 5;
    ASSERT_TRUE(encoder.open(settings)) << qPrintable(encoder.error());
    VideoDecoder decoder;
    decoder.setTargetSize(QSize(160, 120), true);
    QList<EncodedTag> tags;
    for (int i = 0; i < 12; ++i)
        tags += encoder.encode(SyntheticVideoSource::pattern(QSize(320, 240), i), quint32(i * 66));
    // One sequence header plus one tag for each of the 12 pictures. The check also guards the
    // indexing of tags[0] and tags[1] below.
    ASSERT_GE(tags.size(), 13);
    const auto header = FlvVideoTag::unpack(tags[0].body);
    ASSERT_TRUE(header && header->isAvcSequenceHeader());
    // Same offsets as in the configuration record above: byte 1 is the profile, 0x42 = 66, and
    // byte 3 the level, 0x16 = 22.
    EXPECT_EQ(quint8(header->data[1]), 66);    // baseline profile
    EXPECT_EQ(quint8(header->data[3]), 22);    // level 2.2
    EXPECT_TRUE(tags[1].keyFrame);
    // With an interval of 5, pictures 0, 5 and 10 are key frames. Counting starts after the
    // sequence header, which is no picture.
    EXPECT_EQ(std::count_if(tags.begin() + 1, tags.end(), [](const EncodedTag &t) { return t.keyFrame; }), 3);
    std::optional<QImage> last;
    for (const EncodedTag &tag : tags)
        if (auto picture = decoder.decode(tag.body, true))
            last = picture;
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->size(), QSize(160, 120));
    EXPECT_TRUE(mediatest::showsColourBars(*last));
}

TEST(VideoEncoder, BandwidthCapsTheRate)
{
    // Noise: every picture costs what the rate control lets it.
    auto noise = [](int seed) {
        QImage picture(320, 240, QImage::Format_RGB32);
        // Unsigned overflow wraps by definition, so a seed gives the same picture in every run,
        // and the byte counts compared below come from identical input. Different seeds keep one
        // picture from predicting the next.
        quint32 state = quint32(seed) * 2654435761u + 1;
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                // Uses the upper three bytes only: the lowest bits of such a generator repeat
                // after a few steps and would compress too well.
                line[x] = qRgb(state >> 24, (state >> 16) & 0xff, (state >> 8) & 0xff);
            }
        }
        return picture;
    };
    auto bytesFor = [&](int bandwidth, int quality) {
        VideoEncoder encoder;
        VideoEncoderSettings settings;
        settings.bandwidth = bandwidth;
        settings.quality = quality;
        encoder.open(settings);
        qint64 bytes = 0;
        // 45 pictures 66 ms apart make 2970 ms, the three seconds the cap is reckoned over: 4000 *
        // 3 * 2 = 24000 bytes at most.
        for (int i = 0; i < 45; ++i)
            for (const EncodedTag &tag : encoder.encode(noise(i), quint32(i * 66)))
                bytes += tag.body.size();
        return bytes;
    };
    const qint64 free = bytesFor(0, 100);
    const qint64 capped = bytesFor(4000, 100);
    EXPECT_LT(capped * 4, free);
    EXPECT_LT(capped, 4000 * 3 * 2);    // three seconds at the cap, with the encoder's slack
    EXPECT_LT(bytesFor(0, 20), free);
}

// A publisher's picture size decides what every viewer allocates: past the side or pixel limit
// nothing is decoded into memory, and a decoder that only gets such pictures gives up.
TEST(VideoDecoder, PicturesOverTheSizeLimitAreRefused)
{
    struct Case
    {
        QSize size;
        bool decoded;
    };
    // 4096 is the longest side allowed, and 4112 is one 16-pixel macroblock more, tried in each
    // direction. 4096x2320 keeps both sides within the limit, so only its 9502720 pixels can get
    // it refused.
    for (const Case &c : {Case{{4096, 16}, true}, Case{{4112, 16}, false}, Case{{16, 4112}, false},
                          Case{{4096, 2320}, false}}) {
        VideoEncoder encoder;
        VideoEncoderSettings settings;
        settings.width = c.size.width();
        settings.height = c.size.height();
        settings.level = QStringLiteral("5.1");
        ASSERT_TRUE(encoder.open(settings)) << c.size.width() << "x" << c.size.height();
        QList<EncodedTag> tags;
        for (int i = 0; i < 2; ++i)
            tags += encoder.encode(SyntheticVideoSource::pattern(QSize(64, 48), i), quint32(i * 66));
        VideoDecoder decoder;
        decoder.setTargetSize(QSize(32, 24), false);
        int pictures = 0;
        // Replays the tags, sequence header included, to give a decoder that tolerates some bad
        // pictures enough of them to give up. A permitted size must survive the same replay
        // without failing.
        for (int round = 0; round < 30; ++round) {
            for (const EncodedTag &tag : tags)
                pictures += decoder.decode(tag.body, true).has_value();
        }
        EXPECT_EQ(pictures > 0, c.decoded) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(decoder.failed(), !c.decoded) << c.size.width() << "x" << c.size.height();
    }
}

TEST(VideoDecoder, GarbageMarksTheVideoFailedWithoutCrashing)
{
    VideoDecoder decoder;
    FlvVideoTag header;
    header.avcPacketType = FlvVideoTag::AvcPacketType::SequenceHeader;
    header.data = hex("01ffffffffe1");     // a record that promises a parameter set it lacks
    decoder.decode(header.pack(), true);
    FlvVideoTag picture;
    // Taken as a four-byte length, 7f7f7f7f is over two billion, far past these 64 bytes. The
    // tag's defaults already make it an AVC picture.
    picture.data = QByteArray(64, '\x7f');
    for (int i = 0; i < 60 && !decoder.failed(); ++i)
        decoder.decode(picture.pack(), true);
    EXPECT_TRUE(decoder.failed());
}

// rateKHz is the configured number, not the sample rate used; format is what the first tag must
// announce for that pair.
struct AudioCodecCase
{
    AudioCodec codec;
    int rateKHz;
    FlvAudioTag::Format format;
};

class AudioCodecRoundTrip : public ::testing::TestWithParam<AudioCodecCase> {};

TEST_P(AudioCodecRoundTrip, EncodesTheConfiguredCodecAndDecodesToSound)
{
    const AudioCodecCase c = GetParam();
    AudioEncoder encoder;
    ASSERT_TRUE(encoder.open({c.codec, c.rateKHz, 6, 2})) << qPrintable(encoder.error());
    // Asks the encoder for the real rate, because the configured kHz are mapped to one the codec
    // supports, as 5 becomes 8000 for Nellymoser.
    const int rate = encoder.sampleRate();
    QList<EncodedTag> tags;
    // 25 blocks of a fiftieth of a second make 500 ms. Each block's offset continues the tone
    // where the last one ended: at 8000 Hz block 24 starts at sample 3840 and holds 160.
    for (int block = 0; block < 25; ++block)
        tags += encoder.encode(SyntheticAudioSource::tone(rate, qint64(block) * rate / 50, rate / 50), quint32(block * 20));
    ASSERT_FALSE(tags.isEmpty());
    const auto first = FlvAudioTag::unpack(tags[0].body);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->format, c.format);
    // Stamps follow the samples: the last body is close to the half second of input.
    EXPECT_NEAR(double(tags.last().timestampMs), 500.0, 150.0);
    AudioDecoder decoder;
    QByteArray pcm;
    for (const EncodedTag &tag : tags)
        pcm += decoder.decode(tag.body);
    EXPECT_FALSE(decoder.failed());
    EXPECT_GT(pcm.size(), AudioDecoder::kOutputRate * 4 / 5);   // most of the half second, stereo 16-bit
    // levelOf() takes a count of 16-bit samples, so the byte size is halved.
    EXPECT_GT(AudioProcessor::levelOf(reinterpret_cast<const qint16 *>(pcm.constData()), int(pcm.size() / 2)), 40);
}

// Nellymoser has tag formats of its own for 8 and 16 kHz; at 22 it uses the general one, so all
// three are listed.
INSTANTIATE_TEST_SUITE_P(Codecs, AudioCodecRoundTrip,
                         ::testing::Values(AudioCodecCase{AudioCodec::Speex, 11, FlvAudioTag::Format::Speex},
                                           AudioCodecCase{AudioCodec::Nellymoser, 8, FlvAudioTag::Format::Nellymoser8kMono},
                                           AudioCodecCase{AudioCodec::Nellymoser, 16, FlvAudioTag::Format::Nellymoser16kMono},
                                           AudioCodecCase{AudioCodec::Nellymoser, 22, FlvAudioTag::Format::Nellymoser},
                                           AudioCodecCase{AudioCodec::G711ALaw, 11, FlvAudioTag::Format::G711ALaw},
                                           AudioCodecCase{AudioCodec::G711MuLaw, 11, FlvAudioTag::Format::G711MuLaw}));

TEST(AudioCodecInfo, ConfiguredNamesPickTheCodecAndAnythingElseIsSpeex)
{
    EXPECT_EQ(AudioCodecInfo::fromName("NELLYMOSER"), AudioCodec::Nellymoser);
    EXPECT_EQ(AudioCodecInfo::fromName("PCMA"), AudioCodec::G711ALaw);
    EXPECT_EQ(AudioCodecInfo::fromName("PCMU"), AudioCodec::G711MuLaw);
    EXPECT_EQ(AudioCodecInfo::fromName(""), AudioCodec::Speex);
    EXPECT_EQ(AudioCodecInfo::fromName("SPEEX"), AudioCodec::Speex);
    EXPECT_EQ(AudioCodecInfo::sampleRate(AudioCodec::Nellymoser, 5), 8000);
    EXPECT_EQ(AudioCodecInfo::sampleRate(AudioCodec::Nellymoser, 44), 44100);
}

TEST(AudioProcessor, ActivityLevelAndSilenceGate)
{
    // Each frame is 320 samples, or 640 bytes, and lasts 20 ms at 16000 Hz, so the 2000 ms
    // time-out equals 100 quiet frames.
    AudioProcessor processor;
    AudioProcessing settings;
    settings.silenceLevel = 8;
    settings.silenceTimeoutMs = 2000;
    settings.noiseSuppressionDb = -30;
    processor.configure(16000, settings);
    const QByteArray loud = SyntheticAudioSource::tone(16000, 0, 320);
    const QByteArray quiet(640, '\0');
    EXPECT_EQ(processor.process(loud).size(), 640);
    EXPECT_GT(processor.activityLevel(), 60);
    // 1980 ms of silence still sends; the 100th quiet frame reaches the time-out.
    for (int i = 0; i < 99; ++i)
        EXPECT_EQ(processor.process(quiet).size(), 640) << i;
    EXPECT_EQ(processor.activityLevel(), 0);
    EXPECT_TRUE(processor.process(quiet).isEmpty());
    EXPECT_TRUE(processor.silent());
    EXPECT_EQ(processor.process(loud).size(), 640);    // sound opens the gate at once

    settings.gain = 0;                                  // gain 0 mutes: level 0, gate closes
    // With no time-out the first muted frame is already withheld, however loud its input.
    settings.silenceTimeoutMs = 0;
    processor.configure(16000, settings);
    EXPECT_TRUE(processor.process(loud).isEmpty());
    EXPECT_EQ(processor.activityLevel(), 0);
}

TEST(AudioProcessor, LevelScale)
{
    const QByteArray tone = SyntheticAudioSource::tone(16000, 0, 1600);
    const int level = AudioProcessor::levelOf(reinterpret_cast<const qint16 *>(tone.constData()), 1600);
    EXPECT_GT(level, 70);
    EXPECT_LT(level, 95);
    // -32768 has no positive counterpart in 16 bits, so the level must be worked out in a wider
    // type; full scale has to read exactly 100.
    const qint16 full[4] = {32767, -32768, 32767, -32768};
    EXPECT_EQ(AudioProcessor::levelOf(full, 4), 100);
}

} // namespace
