/*
 * Checks how RTMP command and data messages become payload bytes and come back, in both AMF
 * encodings. A sample call is compared with literal bytes and then decoded again. The encoder sets
 * the message type that the decoder later goes by, so type and payload belong together. Broken
 * bodies must give no result at all rather than a half-filled command.
 */
#include "platform/rtmp/Command.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace platform::rtmp;
using platform::Value;
using platform::amf::ObjectEncoding;

namespace {
// Leaves commandObject unset; it goes out as the null marker 05 and reads back as null.
Command addCall()
{
    Command c;
    c.name = "add";
    c.transactionId = 2;
    c.arguments = {Value(1)};
    return c;
}
} // namespace

TEST(CommandCodec, GoldenBytesOfBothEncodings)
{
    const auto amf0 = CommandCodec::encode(addCall(), ObjectEncoding::Amf0, 0);
    ASSERT_TRUE(amf0);
    EXPECT_EQ(amf0->type, MessageType::CommandAmf0);
    // 02 0003 616464 is the string "add", 00 and eight bytes the double 2, 05 null, and 00
    // 3ff0000000000000 the argument 1.
    EXPECT_EQ(amf0->payload.toHex().toStdString(),
              "0200036164640040000000000000000500" "3ff0000000000000");

    // AMF3: a zero format byte, the header values in AMF0, the arguments behind 0x11.
    const auto amf3 = CommandCodec::encode(addCall(), ObjectEncoding::Amf3, 5);
    ASSERT_TRUE(amf3);
    EXPECT_EQ(amf3->type, MessageType::CommandAmf3);
    EXPECT_EQ(amf3->streamId, 5u);
    // Behind the 11 switch the argument is the AMF3 integer 04 01, not a double as in AMF0.
    EXPECT_EQ(amf3->payload.toHex().toStdString(), "00" "020003616464004000000000000000" "05" "110401");

    for (const Message &m : {*amf0, *amf3}) {
        const auto decoded = CommandCodec::decode(m);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->name, "add");
        EXPECT_EQ(decoded->transactionId, 2);
        EXPECT_TRUE(decoded->commandObject.isNull());
        ASSERT_EQ(decoded->arguments.size(), 1);
        EXPECT_EQ(decoded->arguments[0].toNumber(), 1);
    }
}

TEST(CommandCodec, DecodeAcceptsAnAmf3CommandWithoutFormatByteAndRefusesBadBodies)
{
    Message m;
    m.type = MessageType::CommandAmf3;
    // The body opens with the string marker 02 instead of the format byte 00. The two can't be
    // confused: a 00 read as AMF0 would start a number, and the name must be a string.
    m.payload = QByteArray::fromHex("020003616464" "00" "0000000000000000" "05");  // "add", 0, null
    ASSERT_TRUE(CommandCodec::decode(m));
    EXPECT_EQ(CommandCodec::decode(m)->name, "add");

    const char *bad[] = {
        "",                                 // empty
        "02000361",                         // name cut short
        "0040000000000000000200036164",     // a number where the name belongs
        "020003616464",                     // no transaction id
        "0200036164640040000000000000000511", // an AMF3 switch with nothing after it
    };
    for (const char *hex : bad) {
        m.type = MessageType::CommandAmf0;
        m.payload = QByteArray::fromHex(hex);
        EXPECT_FALSE(CommandCodec::decode(m)) << hex;
    }
    // The body is well formed here, so the message type alone has to cause the refusal.
    m.type = MessageType::Video;
    m.payload = CommandCodec::encode(addCall(), ObjectEncoding::Amf0)->payload;
    EXPECT_FALSE(CommandCodec::decode(m));
}

TEST(CommandCodec, DataMessagesRoundTrip)
{
    Value meta = Value::object();
    meta.set("width", 1280.0);
    for (ObjectEncoding encoding : {ObjectEncoding::Amf0, ObjectEncoding::Amf3}) {
        const auto m = CommandCodec::encodeData({"onMetaData", meta}, encoding, 1);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->type, encoding == ObjectEncoding::Amf0 ? MessageType::DataAmf0 : MessageType::DataAmf3);
        const auto values = CommandCodec::decodeData(*m);
        ASSERT_TRUE(values);
        ASSERT_EQ(values->size(), 2);
        EXPECT_EQ(values->at(0).toString(), "onMetaData");
        EXPECT_EQ(values->at(1).get("width").toNumber(), 1280);
    }
}

TEST(CommandCodec, TransactionKeys)
{
    EXPECT_EQ(CommandCodec::transactionKey(1), 1u);
    EXPECT_EQ(CommandCodec::transactionKey(2147483647.0), 2147483647u);
    // 0 stands for no usable key. Whole numbers from 1 to 2147483647 (2^31 - 1) map to themselves;
    // 2147483648 is the first one too large.
    for (double bad : {0.0, -1.0, 1.5, 2147483648.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(CommandCodec::transactionKey(bad), 0u) << bad;
}
