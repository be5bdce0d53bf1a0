/*
 * Checks how the AMF0 and AMF3 readers and writers refuse what they cannot handle: cut-off data,
 * unknown markers, bad references, oversized lengths, deep nesting and references that blow up.
 * Reader tests hand bytes to decode(), which picks the reader for a Format and returns the whole
 * values read, the bytes they took and a failure with its error and offset. Writer tests look at
 * the error and at the data left after a refused write. Inputs are mostly spelled as hex text,
 * while repeated() and nestedArrays() build those that sit on or just past the limit of 64
 * containers.
 */
#include "AmfTestSupport.h"

#include "platform/amf/Amf.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/Amf3Writer.h"

#include <gtest/gtest.h>

#include <random>

using namespace amftest;
using platform::Value;
namespace amf = platform::amf;
using amf::DecodeError;

namespace {

enum class Format { Amf0, Amf3 };

// One malformed input and the failure its reader must report. The bytes have to fail inside their
// first value, because the test expects no values and nothing consumed.
struct BadInput
{
    const char *name;
    Format format;
    QByteArray bytes;
    DecodeError error;
    qsizetype offset;   // where the reader reports the failure; -1: not checked
};

// The tail fills the innermost level: "0a 00000001" 65 times with tail "05" is 65 one-element
// arrays around a null. The AMF3 object case writes its first level out by hand, since the 64
// after it refer back to that level's traits and key. The case of 40 AMF0 and 25 AMF3 arrays
// reaches 65 only if the depth carries over the switch of format.
QByteArray repeated(const char *unit, int times, const char *tail)
{
    return hex(unit).repeated(times) + hex(tail);
}

// Both readers go on until the input ends or a value fails, so one call can return several values
// together with a failure.
amf::DecodeResult decode(Format format, const QByteArray &bytes)
{
    return format == Format::Amf0 ? amf::decodeAmf0All(bytes) : amf::decodeAmf3All(bytes);
}

// The count includes the innermost empty array, so the loop adds levels - 1 wrappers: 1 gives []
// and 3 gives [[[]]].
Value nestedArrays(int levels)
{
    Value v = arr({});
    for (int i = 1; i < levels; ++i)
        v = arr({v});
    return v;
}

} // namespace

TEST(AmfBadInput, EachGivesItsErrorWithoutCrashing)
{
    // Offsets count from the first byte, marker included. In 00 3ff0 the marker is byte 0, so the
    // eight-byte number is reported short at 1. In 04 80 the high bit of 80 asks for one more
    // byte, which is missing at 2. In the AMF0 object that refers to itself, 4 is the place of the
    // 07 marker, not of the index after it.
    const BadInput cases[] = {
        // truncated
        {"AMF0 number cut short", Format::Amf0, hex("00 3ff0"), DecodeError::Truncated, 1},
        {"AMF0 object without end", Format::Amf0, hex("03 0001 61 05"), DecodeError::Truncated, 5},
        {"AMF0 date without time zone", Format::Amf0, hex("0b 3ff0000000000000"), DecodeError::Truncated, -1},
        {"AMF0 switch with nothing after it", Format::Amf0, hex("11"), DecodeError::Truncated, 1},
        {"AMF3 integer cut short", Format::Amf3, hex("04 80"), DecodeError::Truncated, 2},
        {"AMF3 double cut short", Format::Amf3, hex("05 3ff0"), DecodeError::Truncated, 1},
        {"AMF3 object without end of members", Format::Amf3, hex("0a 0b 01 03 61 04 01"), DecodeError::Truncated, -1},
        // wrong markers
        {"AMF0 movie clip", Format::Amf0, hex("04"), DecodeError::UnknownMarker, 0},
        {"AMF0 record set", Format::Amf0, hex("0e"), DecodeError::UnknownMarker, 0},
        {"AMF0 marker past the table", Format::Amf0, hex("ff 05"), DecodeError::UnknownMarker, 0},
        {"AMF0 object end as a value", Format::Amf0, hex("09"), DecodeError::UnexpectedObjectEnd, 0},
        {"AMF3 vector", Format::Amf3, hex("0d 01 00"), DecodeError::UnknownMarker, 0},
        {"AMF3 dictionary", Format::Amf3, hex("11 01 00"), DecodeError::UnknownMarker, 0},
        {"AMF3 bad marker inside AMF0", Format::Amf0, hex("11 ff"), DecodeError::UnknownMarker, 1},
        // bad references
        {"AMF0 reference to nothing", Format::Amf0, hex("07 0000"), DecodeError::BadReference, 0},
        {"AMF0 object referring to itself", Format::Amf0, hex("03 0001 61 07 0000 0000 09"), DecodeError::BadReference, 4},
        {"AMF3 string reference", Format::Amf3, hex("06 00"), DecodeError::BadReference, -1},
        {"AMF3 object reference", Format::Amf3, hex("0a 00"), DecodeError::BadReference, -1},
        {"AMF3 traits reference", Format::Amf3, hex("0a 01"), DecodeError::BadReference, -1},
        {"AMF3 object referring to itself", Format::Amf3, hex("0a 0b 01 03 61 0a 00 01"), DecodeError::BadReference, -1},
        {"AMF3 array referring to itself", Format::Amf3, hex("09 03 01 09 00"), DecodeError::BadReference, -1},
        // lengths beyond the data
        {"AMF0 string", Format::Amf0, hex("02 0005 6162"), DecodeError::LengthTooLarge, -1},
        {"AMF0 long string", Format::Amf0, hex("0c ffffffff 61"), DecodeError::LengthTooLarge, -1},
        {"AMF0 strict array", Format::Amf0, hex("0a ffffffff 05"), DecodeError::LengthTooLarge, -1},
        {"AMF0 XML document", Format::Amf0, hex("0f 7fffffff"), DecodeError::LengthTooLarge, -1},
        {"AMF3 string", Format::Amf3, hex("06 ff ff ff ff"), DecodeError::LengthTooLarge, -1},
        {"AMF3 dense array", Format::Amf3, hex("09 ff ff ff ff 01"), DecodeError::LengthTooLarge, -1},
        {"AMF3 sealed members", Format::Amf3, hex("0a ff ff ff f3 01"), DecodeError::LengthTooLarge, -1},
        {"AMF3 byte array", Format::Amf3, hex("0c ff ff ff ff 00"), DecodeError::LengthTooLarge, -1},
        {"AMF3 XML", Format::Amf3, hex("0b 41 3c"), DecodeError::LengthTooLarge, -1},
        // nesting beyond the limit of 64 containers
        {"AMF0 arrays", Format::Amf0, repeated("0a 00000001", 65, "05"), DecodeError::TooDeep, -1},
        {"AMF0 objects", Format::Amf0, repeated("03 0001 61", 65, "05"), DecodeError::TooDeep, -1},
        {"AMF3 arrays", Format::Amf3, repeated("09 03 01", 65, "01"), DecodeError::TooDeep, -1},
        {"AMF3 objects", Format::Amf3, hex("0a 0b 01 03 61") + repeated("0a 01 00", 64, "01"), DecodeError::TooDeep, -1},
        {"AMF3 under AMF0 counts on", Format::Amf0, repeated("0a 00000001", 40, "11") + repeated("09 03 01", 25, "01"),
         DecodeError::TooDeep, -1},
        // externalizable classes whose body we cannot know
        {"unknown externalizable", Format::Amf3, hex("0a 07 03 58 04 01"), DecodeError::UnknownExternalizable, -1},
    };
    for (const BadInput &c : cases) {
        SCOPED_TRACE(c.name);
        const amf::DecodeResult result = decode(c.format, c.bytes);
        EXPECT_EQ(result.failure.error, c.error) << result.failure.message.toStdString();
        EXPECT_FALSE(result.failure.message.isEmpty());
        EXPECT_TRUE(result.values.isEmpty());
        // Consumed counts whole values only, so it stays 0 even when the reader got several bytes
        // into the first one.
        EXPECT_EQ(result.consumed, 0);
        if (c.offset >= 0) {
            EXPECT_EQ(result.failure.offset, c.offset);
        }
    }
}

// Each array holds the previous one twice: a few hundred bytes that would expand to 2^60 values
// for whoever walks or re-encodes them.
TEST(AmfBadInput, ReferencesThatExpandExponentiallyAreRefused)
{
    // Level 0 is an array of two plain values. In AMF3 the 05 is (2 << 1) | 1, two dense elements
    // given inline, and the 01 after it is the empty key that ends the named part.
    QByteArray amf3 = hex("09 05 01 04 01 04 01");
    QByteArray amf0 = hex("0a 00000002 05 05");
    for (int k = 1; k <= 60; ++k) {
        // A clear low bit marks a reference, with the index above it: level 1 writes 0 and level
        // 60 writes 118. That stays below 128, so one byte is enough for the length encoding.
        const char ref3 = char((k - 1) << 1);
        amf3 += hex("09 05 01 09") + ref3 + hex("09") + ref3;
        // An AMF0 reference is a marker and a two-byte index, whose high byte is 0 here. Index k -
        // 1 is the previous array because each level adds one entry and the references in it add
        // none.
        const QByteArray ref0 = hex("07 00") + char(k - 1);
        amf0 += hex("0a 00000002") + ref0 + ref0;
    }
    for (const auto &[format, bytes] : {std::pair{Format::Amf3, amf3}, std::pair{Format::Amf0, amf0}}) {
        const amf::DecodeResult result = decode(format, bytes);
        EXPECT_EQ(result.failure.error, DecodeError::ExpandsTooFar) << result.failure.message.toStdString();
        // The first twenty-odd levels fit the budget and are kept.
        EXPECT_GT(result.values.size(), 15);
        EXPECT_LT(result.values.size(), 30);
    }
}

TEST(AmfBadInput, NestingUpToTheLimitIsRead)
{
    for (Format format : {Format::Amf0, Format::Amf3}) {
        const Value deepest = nestedArrays(64);
        const QByteArray bytes = format == Format::Amf0 ? amf::encodeAmf0(deepest) : amf::encodeAmf3(deepest);
        // An empty result is how the encoders refuse a value, so this separates a writer that
        // refuses 64 levels from a reader that does.
        ASSERT_FALSE(bytes.isEmpty());
        const amf::DecodeResult result = decode(format, bytes);
        ASSERT_TRUE(result.ok()) << result.failure.message.toStdString();
        EXPECT_EQ(result.values.value(0), deepest);
    }
}

TEST(AmfBadInput, SequenceReportsWhereItStopped)
{
    // Null takes byte 0 and the string "a" bytes 1 to 4, so the unknown marker 04 sits at 5. The
    // values before it are kept, and the 06 after it is not tried.
    const amf::DecodeResult result = amf::decodeAmf0All(hex("05 02 0001 61 04 06"));
    EXPECT_EQ(result.values, QList<Value>({Value(nullptr), Value("a")}));
    EXPECT_EQ(result.consumed, 5);
    EXPECT_EQ(result.failure.error, DecodeError::UnknownMarker);
    EXPECT_EQ(result.failure.offset, 5);
    EXPECT_FALSE(result.ok());
}

TEST(AmfBadInput, WritersRefuseTooDeepValuesAndKeepWholeValues)
{
    EXPECT_TRUE(amf::encodeAmf0(nestedArrays(65)).isEmpty());
    EXPECT_TRUE(amf::encodeAmf3(nestedArrays(65)).isEmpty());

    amf::Amf3Writer writer;
    ASSERT_TRUE(writer.write(Value("kept")));
    // "gone" comes before the part that is too deep, so the writer has to take back bytes of a
    // half-written array to end with "kept" alone.
    EXPECT_FALSE(writer.write(arr({Value("gone"), nestedArrays(65)})));
    EXPECT_EQ(writer.error(), amf::EncodeError::TooDeep);
    // The string marker, then 09 for (4 << 1) | 1, then the four letters.
    EXPECT_EQ(writer.data(), hex("06 09 6b657074"));
    // An error sticks: even a plain integer is refused afterwards.
    EXPECT_FALSE(writer.write(Value(1)));

    amf::Amf0Writer amf0;
    // This form has a two-byte length, which ends at 65535, so 70000 characters cannot be
    // announced.
    EXPECT_FALSE(amf0.writeUtf8(QString(70000, QLatin1Char('x'))));
    EXPECT_EQ(amf0.error(), amf::EncodeError::TooLarge);
    EXPECT_TRUE(amf0.data().isEmpty());
}

// Random and mutated bytes never crash a reader, never read past the input, and whatever a
// reader accepts can be written again. The sanitizer build runs this too.
TEST(AmfBadInput, RandomAndMutatedBytesNeverCrash)
{
    Value sample = obj({{"id", "u1"}, {"n", 3}, {"x", 1.5}, {"on", true}, {"when", Value::date(5)},
                        {"list", arr({"u1", obj({{"id", "u1"}}), Value::bytes("ab")})}});
    // The list sits under two names, so the seeds repeat a whole container as well as strings.
    sample.set("again", sample.get("list"));
    const QByteArray seeds[] = {amf::encodeAmf0(sample), amf::encodeAmf3(sample),
                                amf::encodeValues({Value("call"), sample}, amf::ObjectEncoding::Amf3)};

    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(20261216);
    auto byte = [&] { return char(random() & 0xff); };
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        if (round % 2 == 0) {
            bytes.resize(random() % 48);
            for (char &b : bytes)
                b = byte();
        } else {
            bytes = seeds[random() % std::size(seeds)];
            for (int flips = 1 + random() % 4; flips > 0; --flips)
                bytes[random() % bytes.size()] = byte();
            // The cut comes after the changed bytes and can leave anything from nothing to the
            // full length.
            bytes.truncate(random() % (bytes.size() + 1));
        }
        // Each input goes through both readers, so an AMF0 seed also serves as odd AMF3 input and
        // the other way round.
        for (Format format : {Format::Amf0, Format::Amf3}) {
            const amf::DecodeResult result = decode(format, bytes);
            ASSERT_LE(result.consumed, bytes.size());
            if (!result.ok()) {
                // A failure lies at or after the end of the last whole value, and at most at the
                // end of the input, where truncated data is reported.
                ASSERT_GE(result.failure.offset, result.consumed);
                ASSERT_LE(result.failure.offset, bytes.size());
            }
            // Values read before a failure are in this list too, so partly accepted input is also
            // written again.
            for (const Value &v : result.values) {
                amf::encodeAmf0(v);
                amf::encodeAmf3(v);
            }
        }
    }
}
