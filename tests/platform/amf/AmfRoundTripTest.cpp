#include "AmfTestSupport.h"

#include "platform/amf/Amf.h"
#include "platform/amf/ExternalizableClasses.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace amftest;
using platform::Value;
using platform::value::Externalizable;
namespace amf = platform::amf;

namespace {

// A classroom event as the client sends it: undefined `data`, a Number left unset (NaN), an int,
// nested records, a list collection of records sharing strings and traits, and the kinds the
// server's records may carry besides.
Value sampleEvent()
{
    const Value user = obj({{"id", "u1"}, {"name", "Ann"}, {"type", "isUser"}, {"onMic", 0}, {"cellIndex", -1},
                            {"speed", 812.5}, {"visitor", false}});
    const Value other = obj({{"id", "u2"}, {"name", "Bo"}, {"type", "isUser"}, {"onMic", 1}, {"cellIndex", 3},
                             {"speed", std::nan("")}, {"visitor", true}});
    Value mixed = obj({{"title", "poll"}, {"0", "yes"}, {"1", "no"}});
    mixed.objectBodyRef()->ecmaArray = true;
    return obj({{"data", Value()},
                {"red5Type", "hugVideosEvent"},
                {"operatorID", "u1"},
                {"operatorType", nullptr},
                {"limit", std::nan("")},
                {"countdown", 30},
                {"users", Value(Externalizable{amf::kArrayCollectionClass, arr({user, other, user}), {}})},
                {"when", Value::date(1765900000000.0)},
                {"blob", Value::bytes(QByteArray("\x00\xff", 2))},
                {"doc", Value::xml("<r a=\"1\"/>")},
                {"options", mixed},
                {"text", QString::fromUtf8("\xe4\xbd\xa0\xe5\xa5\xbd \xf0\x9f\x98\x80")}});
}

} // namespace

TEST(AmfRoundTrip, Amf3KeepsEveryKindAndWritesTheSameBytesAgain)
{
    const Value event = sampleEvent();
    const QByteArray bytes = amf::encodeAmf3(event);
    const amf::DecodeResult decoded = amf::decodeAmf3All(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.failure.message.toStdString();
    EXPECT_EQ(decoded.values.value(0), event);
    EXPECT_TRUE(decoded.values.value(0).get("data").isUndefined());
    EXPECT_TRUE(decoded.values.value(0).get("operatorType").isNull());
    EXPECT_EQ(amf::encodeAmf3(decoded.values.value(0)), bytes);
    // The one change: an int beyond 29 bits went as a double and comes back as a number.
    EXPECT_EQ(amf::decodeAmf3All(amf::encodeAmf3(Value(0x7fffffff))).values.value(0), Value(2147483647.0));
}

TEST(AmfRoundTrip, Amf0WritesTheSameBytesAgain)
{
    // AMF0 has no integer: ints come back as numbers, so the check is on the bytes.
    const QByteArray bytes = amf::encodeAmf0(sampleEvent());
    const amf::DecodeResult decoded = amf::decodeAmf0All(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.failure.message.toStdString();
    EXPECT_EQ(amf::encodeAmf0(decoded.values.value(0)), bytes);
    EXPECT_EQ(decoded.values.value(0).get("countdown"), Value(30.0));
    EXPECT_EQ(decoded.values.value(0).get("users"), sampleEvent().get("users"));
}
