/*
 * Pins the FLV byte layout by comparing packed tags and files with hex written out by hand, then
 * reading the bytes back. The first half covers single audio and video tag bodies, the second
 * whole files built from sampleFile(). Cut, encrypted and unknown input is tried as well, to fix
 * which tags survive and when an error is reported. Several file tests address bytes by offset, so
 * they depend on the order and sizes of the tags in sampleFile().
 */
#include "support/HexBytes.h"
#include "platform/media/FlvAudioTag.h"
#include "platform/media/FlvFile.h"
#include "platform/media/FlvVideoTag.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::media;

namespace {

struct AudioCase {
    const char *name;
    FlvAudioTag::Format format;
    int sampleRate;
    const char *payload;     // hex of data
    const char *packed;      // hex of the whole tag body
};

class FlvAudioTagGolden : public ::testing::TestWithParam<AudioCase> {};

TEST_P(FlvAudioTagGolden, PacksTheFlagsEncodersWriteAndUnpacksThemBack)
{
    const AudioCase &c = GetParam();
    const FlvAudioTag tag = FlvAudioTag::forCodec(c.format, c.sampleRate, hex(c.payload));
    EXPECT_EQ(tag.pack().toHex(), QByteArray(c.packed));
    // Unpacks the literal rather than the output of pack(), so a mistake made the same way in both
    // directions cannot cancel out.
    const auto back = FlvAudioTag::unpack(hex(c.packed));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, tag);
}

// The first byte holds the format in the high four bits, then two rate bits, the 16-bit flag and
// the stereo flag. Nellymoser at 11025 is 0x66: format 6, rate 1, 16-bit, mono; at 44100 the rate
// bits become 3, giving 0x6e. AAC adds a packet type byte, hence af01. The names become test name
// suffixes, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Codecs, FlvAudioTagGolden, ::testing::Values(
    AudioCase{"Speex", FlvAudioTag::Format::Speex, 16000, "aabb", "b2aabb"},
    AudioCase{"Nellymoser8k", FlvAudioTag::Format::Nellymoser8kMono, 8000, "01", "5201"},
    AudioCase{"Nellymoser11k", FlvAudioTag::Format::Nellymoser, 11025, "01", "6601"},
    AudioCase{"Nellymoser44k", FlvAudioTag::Format::Nellymoser, 44100, "01", "6e01"},
    AudioCase{"G711ALaw", FlvAudioTag::Format::G711ALaw, 8000, "d5", "72d5"},
    AudioCase{"G711MuLaw", FlvAudioTag::Format::G711MuLaw, 8000, "ff", "82ff"},
    AudioCase{"Mp3", FlvAudioTag::Format::Mp3, 22050, "fffb", "2afffb"},
    AudioCase{"AacRaw", FlvAudioTag::Format::Aac, 44100, "2110", "af012110"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FlvAudioTag, AacSequenceHeaderAndStereoFlags)
{
    FlvAudioTag tag = FlvAudioTag::forCodec(FlvAudioTag::Format::Aac, 48000, hex("1210"));
    // forCodec() leaves an AAC tag marked as raw data (01 in the table above), so a sequence
    // header has to be marked by hand; it packs as 00.
    tag.aacPacketType = FlvAudioTag::AacPacketType::SequenceHeader;
    EXPECT_EQ(tag.pack().toHex(), "af001210");

    const auto mp3 = FlvAudioTag::unpack(hex("2f00"));
    ASSERT_TRUE(mp3);
    EXPECT_EQ(mp3->format, FlvAudioTag::Format::Mp3);
    EXPECT_EQ(mp3->rate, FlvAudioTag::Rate::k44);
    EXPECT_TRUE(mp3->sixteenBit);
    EXPECT_TRUE(mp3->stereo);
}

TEST(FlvAudioTag, ShortInputGivesNothing)
{
    EXPECT_FALSE(FlvAudioTag::unpack(QByteArray()));
    EXPECT_FALSE(FlvAudioTag::unpack(hex("af")));      // AAC without its packet type
    const auto flagsOnly = FlvAudioTag::unpack(hex("b2"));
    ASSERT_TRUE(flagsOnly);
    EXPECT_TRUE(flagsOnly->data.isEmpty());
}

TEST(FlvVideoTag, GoldenBytesPerCodec)
{
    struct Case { FlvVideoTag::FrameType frame; FlvVideoTag::Codec codec; const char *packed; };
    // The high four bits are the frame type and the low four the codec. Only AVC carries four more
    // bytes, a packet type and a 24-bit composition time, so its data starts at byte 5 instead of
    // byte 1. The loop leaves both at their defaults, which must pack as 01 and zero.
    const Case cases[] = {
        {FlvVideoTag::FrameType::Key, FlvVideoTag::Codec::SorensonH263, "12c0de"},
        {FlvVideoTag::FrameType::Inter, FlvVideoTag::Codec::ScreenVideo, "23c0de"},
        {FlvVideoTag::FrameType::DisposableInter, FlvVideoTag::Codec::Vp6, "34c0de"},
        {FlvVideoTag::FrameType::Key, FlvVideoTag::Codec::Avc, "1701000000c0de"},
    };
    for (const Case &c : cases) {
        FlvVideoTag tag;
        tag.frameType = c.frame;
        tag.codec = c.codec;
        tag.data = hex("c0de");
        EXPECT_EQ(tag.pack().toHex(), QByteArray(c.packed));
        const auto back = FlvVideoTag::unpack(hex(c.packed));
        ASSERT_TRUE(back) << c.packed;
        EXPECT_EQ(*back, tag) << c.packed;
    }
}

TEST(FlvVideoTag, AvcCompositionTimeIsSigned24Bit)
{
    struct Case { qint32 ct; const char *bytes; qint32 readBack; };
    // Negative times are 24-bit two's complement: -33 is 0x1000000 - 33 = 0xffffdf. Unclamped,
    // 9000000 is 0x895440, whose top bit is set, and would read back as -7777216.
    const Case cases[] = {
        {0, "000000", 0},
        {66, "000042", 66},
        {-33, "ffffdf", -33},
        {8388607, "7fffff", 8388607},
        {-8388608, "800000", -8388608},
        {9000000, "7fffff", 8388607},       // clamped, never wrapped into a negative offset
    };
    for (const Case &c : cases) {
        FlvVideoTag tag;
        tag.frameType = FlvVideoTag::FrameType::Inter;
        tag.avcPacketType = FlvVideoTag::AvcPacketType::Nalu;
        tag.compositionTimeMs = c.ct;
        const QByteArray packed = tag.pack();
        EXPECT_EQ(packed.toHex(), QByteArray("2701") + c.bytes);
        const auto back = FlvVideoTag::unpack(packed);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->compositionTimeMs, c.readBack);
    }
}

TEST(FlvVideoTag, SequenceHeaderAndShortInput)
{
    const auto seq = FlvVideoTag::unpack(hex("170000000001640014"));
    ASSERT_TRUE(seq);
    EXPECT_TRUE(seq->isAvcSequenceHeader());
    EXPECT_TRUE(seq->isKeyFrame());
    EXPECT_EQ(seq->data.toHex(), "01640014");

    EXPECT_FALSE(FlvVideoTag::unpack(QByteArray()));
    EXPECT_FALSE(FlvVideoTag::unpack(hex("17010000")));    // AVC header cut short
    EXPECT_TRUE(FlvVideoTag::unpack(hex("22")));           // H.263 with no data is still a tag
}

// Other tests count on this layout: the script tag comes first, so its type byte is at offset 13,
// and the last tag's body is 6 bytes long.
FlvFile sampleFile()
{
    FlvFile file;
    file.hasAudio = true;
    file.hasVideo = true;
    file.tags = {
        {FlvTag::Type::Script, 0, hex("0200")},
        {FlvTag::Type::Video, 0, hex("1701000000")},
        {FlvTag::Type::Audio, 20, hex("b2aa")},
        {FlvTag::Type::Video, 0x12345678, hex("2701000021ff")},   // uses the extension byte
    };
    return file;
}

TEST(FlvFile, SerializesHeaderTagsAndBackPointers)
{
    FlvFile file;
    file.hasAudio = true;
    file.tags = {{FlvTag::Type::Audio, 0x01020304, hex("b2aa")}};
    // The low 24 bits of the time come first and the top byte after them, so 0x01020304 is written
    // 020304 01. The closing back pointer counts tag header and body: 11 + 2 = 13, or 0x0d.
    EXPECT_EQ(file.serialize().toHex(),
              "464c5601" "04" "00000009" "00000000"
              "08" "000002" "020304" "01" "000000" "b2aa" "0000000d");
}

TEST(FlvFile, RoundTripsThroughDisk)
{
    const FlvFile file = sampleFile();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("sample.flv");
    ASSERT_TRUE(file.save(path));
    const FlvFile::ParseResult back = FlvFile::load(path);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_TRUE(back.file.hasAudio);
    EXPECT_TRUE(back.file.hasVideo);
    EXPECT_EQ(back.file.tags, file.tags);
}

TEST(FlvFile, DamagedInputKeepsWholeTagsAndReportsTheDamage)
{
    const QByteArray bytes = sampleFile().serialize();
    // Cut inside every position of the last tag: the first three survive, nothing crashes.
    const qsizetype lastTagStart = bytes.size() - (11 + 6 + 4);
    // Keeps 1 to 16 of the last tag's 17 header and body bytes. A cut at lastTagStart itself would
    // leave no partial tag to report, and one at size - 4 leaves the body whole, which is checked
    // after the loop.
    for (qsizetype cut = lastTagStart + 1; cut < bytes.size() - 4; ++cut) {
        const auto result = FlvFile::parse(bytes.left(cut));
        EXPECT_FALSE(result.ok()) << cut;
        EXPECT_EQ(result.file.tags.size(), 3) << cut;
    }
    // A file missing only the last back pointer is still whole.
    EXPECT_TRUE(FlvFile::parse(bytes.left(bytes.size() - 4)).ok());

    EXPECT_FALSE(FlvFile::parse(QByteArray()).ok());
    EXPECT_FALSE(FlvFile::parse("FLV").ok());
    EXPECT_FALSE(FlvFile::parse(hex("464c5601050000ffff00000000")).ok());   // header size past the end
    EXPECT_FALSE(FlvFile::load("/nonexistent/file.flv").ok());
}

TEST(FlvFile, ParsesATagRunWithoutHeaderAsAnAggregateCarriesIt)
{
    const QByteArray run = sampleFile().serialize().mid(13);    // header and first back pointer off
    const auto whole = FlvFile::parseTags(run);
    ASSERT_TRUE(whole.ok()) << whole.error.toStdString();
    EXPECT_EQ(whole.file.tags, sampleFile().tags);

    // An encrypted tag is not passed on as media: the run stops there.
    QByteArray encrypted = run;
    // Sets the filter bit in the first tag's type byte, which is byte 0 now that the 13 leading
    // bytes are gone. Being the first tag, it leaves no earlier ones to keep.
    encrypted[0] = char(quint8(encrypted[0]) | 0x20);
    EXPECT_FALSE(FlvFile::parseTags(encrypted).ok());
    EXPECT_TRUE(FlvFile::parseTags(encrypted).file.tags.isEmpty());
    EXPECT_TRUE(FlvFile::parseTags(run, run.size() + 5).file.tags.isEmpty());
}

TEST(FlvFile, SkipsUnknownTagTypes)
{
    QByteArray bytes = sampleFile().serialize();
    bytes[13] = char(0x0f);        // first tag's type byte becomes unknown
    // Unlike damage, an unknown type is no error: the tag's size field is intact, so parsing steps
    // over its body and goes on with the video tag.
    const auto result = FlvFile::parse(bytes);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.file.tags.size(), 3);
    EXPECT_EQ(result.file.tags.first().type, FlvTag::Type::Video);
}

} // namespace
