/*
 * Pins the AMF0 bytes the writer produces and the reader accepts. A table of golden values runs in
 * both directions, and further tests cover forms that are only read, object references, the switch
 * into AMF3 and pieces written without a type marker. Writers and readers keep reference tables
 * between calls, so all values of one message have to pass through the same instance, in order.
 */
#include "AmfTestSupport.h"

#include "platform/amf/Amf.h"
#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/ExternalizableClasses.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace amftest;
using platform::Value;
using platform::value::Externalizable;
namespace amf = platform::amf;

namespace {

// Builds an ordinary object and then sets the flag on its body. That flag is what makes the writer
// choose marker 08 with a count instead of 03.
Value ecmaArray(std::initializer_list<std::pair<const char *, Value>> fields)
{
    Value v = obj(fields);
    v.objectBodyRef()->ecmaArray = true;
    return v;
}

// Each value written alone: the exact bytes, and reading them gives the value back.
std::vector<Golden> amf0GoldenValues()
{
    // Each row is a marker byte followed by a big-endian payload. In the "object" row, 03 opens
    // it, 0001 61 is the one-byte name "a", 00 and eight bytes are the number 1.0, and 0000 09
    // closes it. A date carries two more bytes for the time zone, written as zero.
    return {
        {"number", Value(1.5), "00 3ff8000000000000"},
        {"NaN", Value(std::nan("")), "00 7ff8000000000000"},
        {"false", Value(false), "01 00"},
        {"true", Value(true), "01 01"},
        {"string", Value("abc"), "02 0003 616263"},
        {"empty string", Value(""), "02 0000"},
        {"object", obj({{"a", 1.0}}), "03 0001 61 00 3ff0000000000000 0000 09"},
        {"empty object", obj({}), "03 0000 09"},
        {"null", Value(nullptr), "05"},
        {"undefined", Value(), "06"},
        {"ECMA array", ecmaArray({{"a", 1.0}}), "08 00000001 0001 61 00 3ff0000000000000 0000 09"},
        {"strict array", arr({1.0, "a"}), "0a 00000002 00 3ff0000000000000 02 0001 61"},
        {"date", Value::date(1234567890123.0), "0b 4271f71fb04cb000 0000"},
        {"XML document", Value::xml("<a/>", true), "0f 00000004 3c612f3e"},
        {"typed object", obj({{"a", nullptr}}, "Klass"), "10 0005 4b6c617373 0001 61 05 0000 09"},
        // Byte arrays and externalizable objects have no AMF0 form: they go as AMF3.
        {"byte array through the avmplus switch", Value::bytes("\x01"), "11 0c 03 01"},
        {"array collection through the avmplus switch",
         Value(Externalizable{amf::kArrayCollectionClass, arr({}), {}}),
         "11 0a 07 43 666c65782e6d6573736167696e672e696f2e4172726179436f6c6c656374696f6e 09 01 01"},
    };
}

} // namespace

TEST(Amf0Codec, GoldenBytesBothWays)
{
    expectGoldenBothWays(amf0GoldenValues(), amf::encodeAmf0, amf::decodeAmf0All);
}

// AMF0 has no integer type, so an integer 1 is written as a double and comes back as a number. The
// original kind is lost on this path, unlike in AMF3.
TEST(Amf0Codec, IntegersAreNumbersAndNumbersStayNumbers)
{
    EXPECT_EQ(amf::encodeAmf0(Value(1)), hex("00 3ff0000000000000"));
    EXPECT_TRUE(amf::decodeAmf0All(hex("00 3ff0000000000000")).values.value(0).isNumber());
}

TEST(Amf0Codec, KindsTheWriterDoesNotProduceStillRead)
{
    // Decoded only, since encoding the results would give other bytes: "abc", for example, goes
    // out as the short form 02 0003. The array count claims 255 entries where one follows, and the
    // end marker decides. The date keeps its value of 1 despite the zone bytes ffc4.
    const struct {
        const char *name;
        const char *bytes;
        Value expected;
    } cases[] = {
        {"long string", "0c 00000003 616263", Value("abc")},
        {"unsupported marker", "0d", Value()},
        {"non-zero boolean", "01 7f", Value(true)},
        {"ECMA array count is only a hint", "08 000000ff 0001 61 05 0000 09", ecmaArray({{"a", nullptr}})},
        {"duplicate member: the last wins", "03 0001 61 00 3ff0000000000000 0001 61 05 0000 09", obj({{"a", nullptr}})},
        {"date time zone ignored", "0b 3ff0000000000000 ffc4", Value::date(1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const amf::DecodeResult decoded = amf::decodeAmf0All(hex(c.bytes));
        // Must come before the comparison: `value(0)` of an empty list is a default `Value`, which
        // is undefined, so a failed decode would otherwise pass as the "unsupported marker" case.
        ASSERT_TRUE(decoded.ok()) << decoded.failure.message.toStdString();
        EXPECT_EQ(decoded.values.value(0), c.expected);
    }
}

// In "03 0000 01 00 0000 09" the first empty name is followed by 01, a boolean marker, so it is a
// member holding false. The second is followed by 09 and ends the object. A reader that stopped at
// any empty name would lose the member and misread the rest.
TEST(Amf0Codec, MembersWithAnEmptyNameRoundTrip)
{
    // Only "00 00 09" ends an object: an empty name followed by a value is a member.
    const std::vector<Golden> cases = {
        {"object", obj({{"", false}}), "03 0000 01 00 0000 09"},
        {"object with a named member after it", obj({{"", 1.0}, {"b", true}}),
         "03 0000 00 3ff0000000000000 0001 62 01 01 0000 09"},
        {"ECMA array: the count includes it", ecmaArray({{"a", nullptr}, {"", "x"}}),
         "08 00000002 0001 61 05 0000 02 0001 78 0000 09"},
        {"typed object", obj({{"", nullptr}}, "K"), "10 0001 4b 0000 05 0000 09"},
    };
    expectGoldenBothWays(cases, amf::encodeAmf0, amf::decodeAmf0All);
}

TEST(Amf0Codec, LongStringBeyondSixteenBitLength)
{
    // 70000 exceeds 65535, the most a two-byte length can hold, so the writer has to switch to
    // marker 0c with a four-byte length: 0x00011170 is 70000. The header is therefore five bytes
    // long.
    const QString text(70000, QLatin1Char('x'));
    const QByteArray bytes = amf::encodeAmf0(Value(text));
    EXPECT_EQ(bytes.left(5), hex("0c 00011170"));
    EXPECT_EQ(bytes.size(), 5 + 70000);
    EXPECT_EQ(amf::decodeAmf0All(bytes).values.value(0), Value(text));
}

TEST(Amf0Codec, ReferencesReadAndOptionallyWritten)
{
    // The strict array takes slot 0, the object slot 1; "07 0001" is the object again.
    const QByteArray bytes = hex("0a 00000002 03 0001 61 00 3ff0000000000000 0000 09 07 0001");
    const Value shared = obj({{"a", 1.0}});
    const amf::DecodeResult decoded = amf::decodeAmf0All(bytes);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.values.value(0), arr({shared, shared}));

    // With the option set, the second copy of `shared` shrinks from sixteen bytes to the three
    // bytes 07 0001. The array itself takes slot 0, which is why the index is 1.
    amf::Amf0Writer withReferences(amf::Amf0Writer::Options{true});
    ASSERT_TRUE(withReferences.write(arr({shared, shared})));
    EXPECT_EQ(withReferences.data(), bytes);
    // Without the option (the default) the object is written twice.
    EXPECT_EQ(amf::encodeAmf0(arr({shared, shared})),
              hex("0a 00000002 03 0001 61 00 3ff0000000000000 0000 09 03 0001 61 00 3ff0000000000000 0000 09"));
}

TEST(Amf0Codec, AvmplusSwitchSharesAmf3TablesWithinOneMessage)
{
    // A command on an AMF3-encoded connection: name and transaction id in AMF0, the command
    // object null, then each argument behind the avmplus-object marker.
    const Value event = obj({{"red5Type", "kickEvent"}, {"userID", "u7"}});
    // One writer for the whole message, because the AMF3 string table has to survive from one
    // `writeAsAmf3` call to the next.
    amf::Amf0Writer writer;
    ASSERT_TRUE(writer.write(Value("onAs3EventListener")));
    ASSERT_TRUE(writer.write(Value(0.0)));
    ASSERT_TRUE(writer.write(Value(nullptr)));
    ASSERT_TRUE(writer.writeAsAmf3(event));
    ASSERT_TRUE(writer.writeAsAmf3(Value("kickEvent")));
    const QByteArray bytes = writer.data();
    // The second argument repeats a string of the first: a reference to AMF3 string 1.
    EXPECT_TRUE(bytes.endsWith(hex("11 06 02")));

    const amf::DecodeResult decoded = amf::decodeAmf0All(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.failure.message.toStdString();
    ASSERT_EQ(decoded.values.size(), 5);
    EXPECT_EQ(decoded.values.at(0), Value("onAs3EventListener"));
    EXPECT_EQ(decoded.values.at(3), event);
    EXPECT_EQ(decoded.values.at(4), Value("kickEvent"));
    EXPECT_EQ(decoded.consumed, bytes.size());

    // In AMF3 mode each value gets its own switch marker 11, and the integer stays an integer, 04
    // 01. In AMF0 mode the same 1 becomes a nine-byte number.
    EXPECT_EQ(amf::encodeValues({Value("a"), Value(1)}, amf::ObjectEncoding::Amf3), hex("11 06 03 61 11 04 01"));
    EXPECT_EQ(amf::encodeValues({Value("a"), Value(1)}, amf::ObjectEncoding::Amf0),
              hex("02 0001 61 00 3ff0000000000000"));
}

TEST(Amf0Codec, MarkerlessNamesForSharedObjectMessages)
{
    // The name has a length but no marker, and the raw 32-bit number has neither, so nothing in
    // the bytes tells what comes next. The reader has to make the matching calls in the same order
    // as the writer.
    amf::Amf0Writer writer;
    ASSERT_TRUE(writer.writeUtf8("wb"));
    writer.bytes().u32(7);
    ASSERT_TRUE(writer.write(Value("x")));
    EXPECT_EQ(writer.data(), hex("0002 7762 00000007 02 0001 78"));

    amf::Amf0Reader reader(writer.data());
    QString name;
    quint32 raw = 0;
    Value value;
    ASSERT_TRUE(reader.readUtf8(name));
    ASSERT_TRUE(reader.bytes().readU32(raw));
    ASSERT_TRUE(reader.read(value));
    EXPECT_EQ(name, "wb");
    EXPECT_EQ(raw, 7u);
    EXPECT_EQ(value, Value("x"));
    EXPECT_TRUE(reader.atEnd());
}

TEST(Amf0Codec, ReadsWithinTheGivenRange)
{
    const QByteArray bytes = hex("ff 05 06 ff");
    // The range runs from offset 1 up to, but not including, offset 3, so neither ff byte is read.
    // `consumed` is a position in the whole array: it is 3 although only two bytes were decoded.
    const amf::DecodeResult decoded = amf::decodeAmf0All(bytes, 1, 3);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.values, QList<Value>({Value(nullptr), Value()}));
    EXPECT_EQ(decoded.consumed, 3);
}
