/*
 * Pins the AMF3 bytes of the writer and reader, above all the variable-length integers and the
 * reference tables for strings, traits and objects. Golden values run both ways; the other tests
 * check what one writer or reader remembers between values, and which object details survive a
 * round trip. Table indexes depend on everything written before, so a writer's output has to be
 * read from its start by a single reader.
 */
#include "AmfTestSupport.h"

#include "platform/amf/Amf.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/ExternalizableClasses.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace amftest;
using platform::Value;
using platform::value::Externalizable;
using platform::value::Object;
namespace amf = platform::amf;

namespace {

// `sealedCount` says how many of the leading fields are named in the traits. Here x is sealed and
// nothing dynamic follows, giving the traits header 13: the count 1 shifted left by four, plus the
// low bits 0011 for inline traits.
Value typedSealed()
{
    Object o;
    o.className = "C";
    o.dynamic = false;
    o.sealedCount = 1;
    o.fields = {{"x", 5}};
    return Value(o);
}

// Sealed fields have to come first in `fields`: with a count of 1, x is sealed and y dynamic. The
// dynamic bit 08 turns header 13 into 1b, and the dynamic members end with an empty name, 01.
Value typedSealedAndDynamic()
{
    Object o;
    o.className = "C";
    o.dynamic = true;
    o.sealedCount = 1;
    o.fields = {{"x", 5}, {"y", true}};
    return Value(o);
}

Value arrayCollection(QList<Value> items)
{
    return amf::makeArrayCollection(items);
}

Value mixedArray()
{
    // The fields are listed in wire order: the associative "a" comes first, then the dense part,
    // to which the key "0" belongs as its first item.
    Value v = obj({{"a", 1}, {"0", true}});
    v.objectBodyRef()->ecmaArray = true;
    return v;
}

// Each value written alone: the exact bytes, and reading them gives the value back.
std::vector<Golden> amf3GoldenValues()
{
    const Value shared = obj({{"a", 1}});
    // Integers carry seven bits per byte with the high bit meaning that more follow, but a fourth
    // byte carries eight: 128 is 81 00, and 0x200000 is 80 c0 80 00. Inline lengths are shifted
    // left with the low bit set, so three characters give 07. With the low bit clear it is a
    // reference: in the "object reference" row the array is slot 0 and the object slot 1, written
    // as 02. A traits reference shifts by two, so index 0 is 01.
    return {
        {"undefined", Value(), "00"},
        {"null", Value(nullptr), "01"},
        {"false", Value(false), "02"},
        {"true", Value(true), "03"},
        {"int 0", Value(0), "04 00"},
        {"int 127", Value(127), "04 7f"},
        {"int 128", Value(128), "04 81 00"},
        {"int 16383", Value(16383), "04 ff 7f"},
        {"int 16384", Value(16384), "04 81 80 00"},
        {"int 0x1fffff", Value(0x1fffff), "04 ff ff 7f"},
        {"int 0x200000", Value(0x200000), "04 80 c0 80 00"},
        {"int max 29-bit", Value(0x0FFFFFFF), "04 bf ff ff ff"},
        {"int -1", Value(-1), "04 ff ff ff ff"},
        {"int min 29-bit", Value(-0x10000000), "04 c0 80 80 00"},
        {"double 1.5", Value(1.5), "05 3ff8000000000000"},
        {"double NaN", Value(std::nan("")), "05 7ff8000000000000"},
        {"double -0", Value(-0.0), "05 8000000000000000"},
        {"string", Value("abc"), "06 07 616263"},
        {"empty string", Value(""), "06 01"},
        {"utf-8 string", Value(QString::fromUtf8("\xc3\xa9")), "06 05 c3a9"},
        {"xml document", Value::xml("<a/>", true), "07 09 3c612f3e"},
        {"xml", Value::xml("<a/>"), "0b 09 3c612f3e"},
        {"date", Value::date(1234567890123.0), "08 01 4271f71fb04cb000"},
        {"dense array", arr({1, 2}), "09 05 01 04 01 04 02"},
        {"empty array", arr({}), "09 01 01"},
        {"array with associative part", mixedArray(), "09 03 03 61 04 01 01 03"},
        {"anonymous object", obj({{"a", 1}}), "0a 0b 01 03 61 04 01 01"},
        {"typed sealed object", typedSealed(), "0a 13 03 43 03 78 04 05"},
        {"typed sealed and dynamic", typedSealedAndDynamic(), "0a 1b 03 43 03 78 04 05 03 79 03 01"},
        {"byte array", Value::bytes(QByteArray("\x01\x02\x03", 3)), "0c 07 010203"},
        {"array collection", arrayCollection({1}),
         "0a 07 43 666c65782e6d6573736167696e672e696f2e4172726179436f6c6c656374696f6e 09 03 01 04 01"},
        // Reference tables: a repeated string, repeated traits, the same body twice.
        {"string reference", arr({"abc", "abc"}), "09 05 01 06 07 616263 06 00"},
        {"empty string never referenced", arr({"", ""}), "09 05 01 06 01 06 01"},
        {"traits reference", arr({obj({{"a", 1}}), obj({{"a", 2}})}),
         "09 05 01 0a 0b 01 03 61 04 01 01 0a 01 00 04 02 01"},
        {"object reference", arr({shared, shared}), "09 05 01 0a 0b 01 03 61 04 01 01 0a 02"},
        // Dates and byte arrays take object slots: the object after them is index 2.
        {"inline values count in object table", arr({Value::date(1), shared, shared}),
         "09 07 01 08 01 3ff0000000000000 0a 0b 01 03 61 04 01 01 0a 04"},
    };
}

} // namespace

TEST(Amf3Codec, GoldenBytesBothWays)
{
    expectGoldenBothWays(amf3GoldenValues(), amf::encodeAmf3, amf::decodeAmf3All);
}

TEST(Amf3Codec, IntegersOutsideTheTwentyNineBitRangeGoAsDoubles)
{
    // 0x10000000 is one above the largest 29-bit value, 0x0FFFFFFF, and -0x10000001 one below the
    // smallest. Cutting such values down to 29 bits would change them, so they are written as
    // doubles.
    EXPECT_EQ(amf::encodeAmf3(Value(0x10000000)), hex("05 41b0000000000000"));
    EXPECT_EQ(amf::encodeAmf3(Value(-0x10000001)), amf::encodeAmf3(Value(-268435457.0)));
    EXPECT_EQ(amf::encodeAmf3(Value(2147483647)), hex("05 41dfffffffc00000"));
    // Spelled as a subtraction because 2147483648 does not fit an `int`, and negating that literal
    // would give a wider type.
    EXPECT_EQ(amf::encodeAmf3(Value(-2147483647 - 1)), hex("05 c1e0000000000000"));
}

TEST(Amf3Codec, DecodedTraitsWriteBackTheSame)
{
    const QByteArray bytes = hex("0a 1b 03 43 03 78 04 05 03 79 03 01");
    const Value v = amf::decodeAmf3All(bytes).values.value(0);
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v.className(), "C");
    EXPECT_TRUE(v.objectBody()->dynamic);
    EXPECT_EQ(v.objectBody()->sealedCount, 1);
    // The decoded value has to carry the class name, the dynamic flag and the sealed count; losing
    // one of them would change the traits and with them these bytes.
    EXPECT_EQ(amf::encodeAmf3(v), bytes);
}

TEST(Amf3Codec, AssociativeArrayMapsToEcmaObjectAndBack)
{
    // Sparse: dense part [a], associative "5": b; the dense item keeps its index name.
    const QByteArray bytes = hex("09 03 03 35 06 03 62 01 06 03 61");
    const Value v = amf::decodeAmf3All(bytes).values.value(0);
    ASSERT_TRUE(v.isObject());
    EXPECT_TRUE(v.objectBody()->ecmaArray);
    EXPECT_EQ(v.get("0"), Value("a"));
    EXPECT_EQ(v.get("5"), Value("b"));
    // Writing back has to split the members again: "0" starts the run of dense indexes and returns
    // to the dense part, while "5" leaves a gap and stays associative.
    EXPECT_EQ(amf::encodeAmf3(v), bytes);
}

TEST(Amf3Codec, ReferencesSpanValuesOfOneReaderAndWriter)
{
    amf::Amf3Writer writer;
    ASSERT_TRUE(writer.write(Value("room")));
    // The member name repeats the string written just before, so it shrinks to 00, a reference to
    // string 0. A new reader starting at the second value would have nothing to resolve it with.
    ASSERT_TRUE(writer.write(obj({{"room", 1}})));
    EXPECT_EQ(writer.data(), hex("06 09 726f6f6d 0a 0b 01 00 04 01 01"));

    amf::Amf3Reader reader(writer.data());
    Value a, b;
    ASSERT_TRUE(reader.read(a));
    ASSERT_TRUE(reader.read(b));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(b, obj({{"room", 1}}));
}

TEST(Amf3Codec, WriterKeepsAddressesOfWrittenBodiesUnique)
{
    // Two temporaries written one after the other must not be taken for the same object even if
    // the allocator would hand out the same address again.
    amf::Amf3Writer writer;
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(writer.write(obj({{"i", i}})));
    amf::Amf3Reader reader(writer.data());
    for (int i = 0; i < 50; ++i) {
        Value v;
        ASSERT_TRUE(reader.read(v));
        // A wrongly shared address would have been written as an object reference, and an earlier
        // `i` would come back here.
        EXPECT_EQ(v.get("i"), Value(i));
    }
}

TEST(Amf3Codec, ArrayCollectionBodyIsDecoded)
{
    const Value users = arrayCollection({obj({{"id", "u1"}}), obj({{"id", "u2"}})});
    // The member `data` holds undefined on purpose: it has to survive as present but undefined,
    // which `has` can tell apart from a missing one.
    const Value event = obj({{"data", Value()}, {"red5Type", "hugVideosEvent"}, {"users", users}});
    const Value back = amf::decodeAmf3All(amf::encodeAmf3(event)).values.value(0);
    EXPECT_EQ(back, event);
    const Externalizable *ext = back.get("users").externalizable();
    // Stops the test here if the value is not externalizable, since the next lines dereference the
    // pointer.
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->className, amf::kArrayCollectionClass);
    EXPECT_EQ(ext->body.at(1).get("id"), Value("u2"));
    EXPECT_TRUE(back.has("data"));
    EXPECT_TRUE(back.get("data").isUndefined());
    // Readers take the items alike from a collection or a plain array.
    EXPECT_EQ(amf::collectionItems(back.get("users")), ext->body.items());
    EXPECT_EQ(amf::collectionItems(ext->body), ext->body.items());
    // A value that is neither a collection nor an array gives an empty list, so callers can loop
    // without checking the kind first.
    EXPECT_TRUE(amf::collectionItems(Value("x")).isEmpty());
}

TEST(Amf3Codec, ExternalizableRawBodyIsWrittenAsGiven)
{
    // With raw bytes given and the body undefined, the writer emits the class header and then
    // copies 04 07 untouched. In the header, 07 marks externalizable traits and 21 is the inline
    // length of the 16-character class name.
    const Value v(Externalizable{"com.example.Blob", Value(), QByteArray("\x04\x07", 2)});
    EXPECT_EQ(amf::encodeAmf3(v), hex("0a 07 21 636f6d2e6578616d706c652e426c6f62 04 07"));
}

TEST(Amf3Codec, TraitsAreReferencedOnlyWhenEqual)
{
    // With a sealed count of 0, x becomes a dynamic member; with 1 it is named in the traits.
    auto typed = [](const char *cls, bool dynamic, int sealedCount) {
        Object o;
        o.className = cls;
        o.dynamic = dynamic;
        o.sealedCount = sealedCount;
        o.fields = {{"x", 1}};
        return Value(o);
    };
    // An externalizable class and plain objects of the same name keep their own traits too.
    const QString cls = amf::kArrayCollectionClass;
    // The first three items share a class name but differ in one trait, so each needs its own
    // traits entry. The fourth has the collection's class name without being externalizable, next
    // to a real collection. The last equals the first and may refer back to its traits.
    const Value list = arr({typed("A", true, 1), typed("A", true, 0), typed("A", false, 1), typed(cls.toUtf8(), true, 0),
                            arrayCollection({}), typed("A", true, 1)});
    const Value back = amf::decodeAmf3All(amf::encodeAmf3(list)).values.value(0);
    ASSERT_EQ(back, list);
    // Checked separately because comparing values does not cover them: in the test below, an
    // object with a sealed member equals a plain one.
    const int sealed[] = {1, 0, 1, 0};
    const bool dynamic[] = {true, true, false, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.at(i).objectBody()->sealedCount, sealed[i]);
        EXPECT_EQ(back.at(i).objectBody()->dynamic, dynamic[i]);
    }
    EXPECT_EQ(back.at(5).objectBody()->sealedCount, 1);
}

TEST(Amf3Codec, RepeatedMemberNamesInLargeObjectsKeepTheLastValue)
{
    // Past a dozen members the reader finds names through its index rather than a scan.
    QByteArray bytes = hex("0a 0b 01");
    // Counting from 10 keeps every name at three characters, so the inline length is always 07.
    // The values 0 to 39 each fit one integer byte.
    for (int i = 0; i < 40; ++i)
        bytes += hex("07") + QByteArray("m") + QByteArray::number(10 + i) + hex("04") + char(i);
    // 00 and 02 refer to strings 0 and 1, the names "m10" and "m11"; their new values are 7f (127)
    // and 7e (126), and 01 closes the object.
    bytes += hex("00 04 7f 02 04 7e 01"); // "m10" and "m11" again, by reference
    const Value v = amf::decodeAmf3All(bytes).values.value(0);
    ASSERT_EQ(v.size(), 40);
    // Overwriting keeps the member in its first position, so "m10" does not move to the end.
    EXPECT_EQ(v.fields().at(0).first, "m10");
    EXPECT_EQ(v.get("m10"), Value(127));
    EXPECT_EQ(v.get("m11"), Value(126));
    EXPECT_EQ(v.get("m49"), Value(39));

    // Traits that name a sealed member twice: one member, the last value.
    const Value sealed = amf::decodeAmf3All(hex("0a 23 01 03 61 00 04 01 04 02")).values.value(0);
    EXPECT_EQ(sealed, obj({{"a", 2}}));
    EXPECT_EQ(sealed.objectBody()->sealedCount, 1);
}
