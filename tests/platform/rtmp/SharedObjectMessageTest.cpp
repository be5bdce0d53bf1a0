/*
 * Checks the wire form of shared object messages in both directions, for the AMF0 and AMF3 message
 * types. Expected bytes are spelled out in hex, so an encoder and a decoder that share one mistake
 * cannot agree unnoticed. The message builder and the header string describe the same object,
 * which lets encoded bodies be compared whole. Later tests hand the decoder other layouts, then
 * malformed, cut and randomly damaged bodies.
 */
#include "support/HexBytes.h"
#include "platform/rtmp/SharedObjectMessage.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::rtmp;
using Ev = SharedObjectEvent;
using Type = SharedObjectEvent::Type;

namespace {

// The name has to stay "so", because kHeader spells it as 0002 736f. version defaults to 0 while
// kHeader carries 1, so a caller comparing with kHeader passes 1.
SharedObjectMessage sharedObjectMessage(QList<SharedObjectEvent> events, quint32 version = 0, bool persistent = false)
{
    SharedObjectMessage m;
    m.name = QStringLiteral("so");
    m.version = version;
    m.persistent = persistent;
    m.events = std::move(events);
    return m;
}

// Two-byte name length, the name, then three four-byte fields; the persistent message in the AMF3
// test has 00000002 in the second of them. Events are appended by each test.
constexpr const char *kHeader = "0002 736f 00000001 00000000 00000000";    // "so", version 1, not persistent

struct SharedObjectGoldenCase {
    const char *name;
    SharedObjectEvent event;
    const char *eventBytes;     // hex after the header
};

class SharedObjectMessageGolden : public ::testing::TestWithParam<SharedObjectGoldenCase> {};

TEST_P(SharedObjectMessageGolden, Amf0BytesAndBack)
{
    const SharedObjectGoldenCase &c = GetParam();
    const SharedObjectMessage m = sharedObjectMessage({c.event}, 1);
    const auto body = m.encodeBody(amf::ObjectEncoding::Amf0);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->toHex().toStdString(), (hex(kHeader) + hex(c.eventBytes)).toHex().toStdString());
    const auto back = SharedObjectMessage::decodeBody(*body, false);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_EQ(back.message, m);
}

// Four bytes after the type count the rest of the event. RequestChange gives 0c: two for the key
// length, one for "a", one for the number marker, eight for the double. Its value is 1.0 because
// an AMF0 number decodes as a double, and Value holds 1 and 1.0 unequal.
INSTANTIATE_TEST_SUITE_P(Events, SharedObjectMessageGolden, ::testing::Values(
    SharedObjectGoldenCase{"Use", Ev::of(Type::Use), "01 00000000"},
    SharedObjectGoldenCase{"Release", Ev::of(Type::Release), "02 00000000"},
    SharedObjectGoldenCase{"RequestChange", Ev::of(Type::RequestChange, "a", 1.0), "03 0000000c 0001 61 00 3ff0000000000000"},
    SharedObjectGoldenCase{"ChangeToNull", Ev::of(Type::Change, "page", Value::null()), "04 00000007 0004 70616765 05"},
    SharedObjectGoldenCase{"Success", Ev::of(Type::Success, "a"), "05 00000003 0001 61"},
    SharedObjectGoldenCase{"Send", Ev::of(Type::SendMessage, "onClear", {}, {Value("7"), Value(true)}),
               "06 00000010 02 0007 6f6e436c656172 02 0001 37 01 01"},
    SharedObjectGoldenCase{"Status", Ev::of(Type::Status, "SharedObject.BadPersistence", "error"),
               "07 00000024 001b 5368617265644f626a6563742e42616450657273697374656e6365 0005 6572726f72"},
    SharedObjectGoldenCase{"Clear", Ev::of(Type::Clear), "08 00000000"},
    SharedObjectGoldenCase{"Remove", Ev::of(Type::Remove, "a"), "09 00000003 0001 61"},
    SharedObjectGoldenCase{"RequestRemove", Ev::of(Type::RequestRemove, "a"), "0a 00000003 0001 61"},
    SharedObjectGoldenCase{"UseSuccess", Ev::of(Type::UseSuccess), "0b 00000000"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SharedObjectMessage, Amf3FramingAndSwitchedValues)
{
    const SharedObjectMessage m = sharedObjectMessage({Ev::of(Type::RequestChange, "a", 1),
                                           Ev::of(Type::SendMessage, "f", {}, {Value("x")})}, 0, true);
    const auto encoded = m.encode(amf::ObjectEncoding::Amf3, 0);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->type, MessageType::SharedObjectAmf3);
    // The leading 00 is a framing byte that AMF0 bodies lack. Names stay in AMF0 form, while 11
    // switches a value to AMF3: 11 04 01 is the integer 1, and 11 06 03 78 is "x", its length 1
    // shifted left with the low bit set.
    EXPECT_EQ(encoded->payload.toHex().toStdString(),
              hex("00 0002 736f 00000000 00000002 00000000"
                  "03 00000006 0001 61 11 04 01"
                  "06 00000008 02 0001 66 11 06 03 78").toHex().toStdString());
    const auto back = SharedObjectMessage::decode(*encoded);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_EQ(back.message, m);
    EXPECT_TRUE(back.message.persistent);

    const auto amf0 = m.encode(amf::ObjectEncoding::Amf0, 3);
    ASSERT_TRUE(amf0);
    EXPECT_EQ(amf0->type, MessageType::SharedObjectAmf0);
    EXPECT_EQ(amf0->streamId, 3u);
}

// The length 13 hex is 19 bytes: slot "a" takes 3 for its key and 9 for the number, slot "b" takes
// 3 and 4 for the string. Two events on the wire thus become three in the message.
TEST(SharedObjectMessage, ChangeWithSeveralSlotsSplitsIntoEvents)
{
    // A server may put the whole contents into one change event after a clear.
    const QByteArray body = hex(kHeader) + hex("08 00000000"
                                               "04 00000013 0001 61 00 4000000000000000 0001 62 02 0001 78");
    const auto result = SharedObjectMessage::decodeBody(body, false);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    ASSERT_EQ(result.message.events.size(), 3);
    EXPECT_EQ(result.message.events[0].type, Type::Clear);
    EXPECT_EQ(result.message.events[1], Ev::of(Type::Change, "a", 2.0));
    EXPECT_EQ(result.message.events[2], Ev::of(Type::Change, "b", "x"));
}

// The golden Status case has the code first; with the level first, the decoded event must still
// equal one built code first.
TEST(SharedObjectMessage, StatusReadsCodeAndLevelInEitherOrder)
{
    const QByteArray levelFirst = hex(kHeader) + hex("07 0000000f 0005 6572726f72 0006 534f2e426164");   // "error", "SO.Bad"
    const auto result = SharedObjectMessage::decodeBody(levelFirst, false);
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.message.events.size(), 1);
    EXPECT_EQ(result.message.events[0], Ev::of(Type::Status, "SO.Bad", "error"));
}

TEST(SharedObjectMessage, UnknownEventTypesAreSkipped)
{
    // The length of 2 lets the decoder step over abcd, so the Success event behind the unknown
    // type is read from the right byte.
    const QByteArray body = hex(kHeader) + hex("20 00000002 abcd 05 00000003 0001 61");
    const auto result = SharedObjectMessage::decodeBody(body, false);
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.message.events.size(), 1);
    EXPECT_EQ(result.message.events[0], Ev::of(Type::Success, "a"));
}

TEST(SharedObjectMessage, BadInputIsAnErrorNotACrash)
{
    struct Case { const char *name; QByteArray body; bool amf3; };
    // Some cases have all their bytes in the body and break only the event's length. In "value
    // spills over event" a length of 5 leaves 2 bytes after the key for a number that needs 9, so
    // a decoder bounded only by the body would accept it.
    const Case cases[] = {
        {"empty", QByteArray(), false},
        {"header cut", hex("0002 736f 000000"), false},
        {"name longer than body", hex("00ff 736f"), false},
        {"event header cut", hex(kHeader) + hex("04 0000"), false},
        {"event longer than body", hex(kHeader) + hex("05 000000ff 0001 61"), false},
        {"event shorter than its name", hex(kHeader) + hex("05 00000002 0001 61"), false},
        {"value spills over event", hex(kHeader) + hex("04 00000005 0001 61 00 3ff0000000000000"), false},
        {"bad AMF marker", hex(kHeader) + hex("04 00000004 0001 61 ee"), false},
        {"send with numeric handler", hex(kHeader) + hex("06 00000009 00 3ff0000000000000"), false},
        {"send with nothing", hex(kHeader) + hex("06 00000000"), false},
        {"status without level", hex(kHeader) + hex("07 00000003 0001 61"), false},
        {"amf3 framing missing", QByteArray(), true},
        {"pure amf3 format", hex("03") + hex(kHeader), true},
    };
    for (const Case &c : cases) {
        const auto result = SharedObjectMessage::decodeBody(c.body, c.amf3);
        EXPECT_FALSE(result.ok()) << c.name;
    }

    Message notSharedObject;
    notSharedObject.type = MessageType::CommandAmf0;
    notSharedObject.payload = hex(kHeader);
    EXPECT_FALSE(SharedObjectMessage::decode(notSharedObject).ok());
}

TEST(SharedObjectMessage, EveryPrefixAndRandomDamageDecodesSafely)
{
    const SharedObjectMessage m = sharedObjectMessage({Ev::of(Type::Clear),
                                           Ev::of(Type::Change, "page", Value::object().set("count", 3)),
                                           Ev::of(Type::SendMessage, "onDrawMove", {}, {Value("wbLine"), 1.5, 0xff00ff}),
                                           Ev::of(Type::Status, "c", "warning")}, 9);
    for (auto encoding : {amf::ObjectEncoding::Amf0, amf::ObjectEncoding::Amf3}) {
        const QByteArray body = *m.encodeBody(encoding);
        const bool amf3 = encoding == amf::ObjectEncoding::Amf3;
        // The full length is left out, so a prefix that decodes must hold strictly fewer events
        // than m.
        for (qsizetype n = 0; n < body.size(); ++n) {
            const auto result = SharedObjectMessage::decodeBody(body.left(n), amf3);
            // A prefix is whole only where an event ends; everywhere else it is an error.
            if (result.ok()) {
                EXPECT_LT(result.message.events.size(), m.events.size());
            }
        }
        // The fixed seed repeats the same damage on every run, which makes a failure reproducible.
        QRandomGenerator random(42);
        for (int round = 0; round < 2000; ++round) {
            QByteArray damaged = body;
            for (int flips = 0; flips < 3; ++flips)
                damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
            // Damaged bytes may still form a valid message, so the result is not checked; decoding
            // only has to return.
            SharedObjectMessage::decodeBody(damaged, amf3);
        }
    }
}

} // namespace
