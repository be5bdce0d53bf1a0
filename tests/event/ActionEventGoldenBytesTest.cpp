// The exact AMF3 bytes the server receives for each shape of classroom event.
#include "support/HexBytes.h"
#include <gtest/gtest.h>

#include "event/ChangeModeEvent.h"
#include "event/HoldVideosEvent.h"
#include "event/KickEvent.h"
#include "event/QueueMicEvent.h"
#include "platform/amf/Amf.h"

using platform::Value;

namespace {

// "s" as an inline AMF3 string with its length header (short strings only).
QByteArray str(const char *s)
{
    const QByteArray bytes(s);
    // The header is the byte count shifted left by one, with the low bit set to mark an inline
    // string rather than a reference: "u7" has 2 bytes and gets 0x05. One header byte holds counts
    // up to 63; beyond that AMF3 needs a second one.
    return QByteArray(1, char((bytes.size() << 1) | 1)) + bytes;
}

// Traits of an anonymous sealed object with the member names given.
QByteArray sealedTraits(std::initializer_list<const char *> names)
{
    // 0x0a marks an object. The next byte holds the member count above the low bits 0011, which
    // stand for inline object, inline traits, not externalizable and not dynamic: four names give
    // 0x43. More than seven names would not fit this one byte. The closing 01 is the empty class
    // name.
    QByteArray out = hex("0a") + QByteArray(1, char((int(names.size()) << 4) | 0x03)) + hex("01");
    for (const char *n : names)
        out += str(n);
    return out;
}

} // namespace

TEST(ActionEventGoldenBytes, PlainAction)
{
    KickEvent kick(KickEvent::KICK_EVENT);
    kick.operatorType = QStringLiteral("isAdmin");
    kick.userID = QStringLiteral("u7");
    // Values follow the traits in the order of the names, without repeating them. No string occurs
    // twice here, so every one is expected inline and none as a reference.
    const QByteArray expected = sealedTraits({"data", "red5Type", "operatorType", "userID"})
                                + hex("00")                        // data: undefined
                                + hex("06") + str("kickEvent")     // red5Type
                                + hex("06") + str("isAdmin")       // operatorType
                                + hex("06") + str("u7");           // userID
    EXPECT_EQ(platform::amf::encodeAmf3(kick.toWire()).toHex(' '), expected.toHex(' '));
}

TEST(ActionEventGoldenBytes, RecordWithoutPassword)
{
    QueueMicEvent raise(QueueMicEvent::QUEUE_MIC_EVENT);
    Value user = Value::object();
    user.set(QStringLiteral("id"), QStringLiteral("u1"));
    user.set(QStringLiteral("password"), QStringLiteral("secret"));
    raise.user = user;
    // The outer object is sealed, but the user inside is dynamic (0b): its members come as name
    // and value pairs until an empty name, the final 01, ends them.
    const QByteArray expected = sealedTraits({"data", "red5Type", "user"})
                                + hex("00")
                                + hex("06") + str("queueMicEvent")
                                // user: an anonymous dynamic object {id: "u1"}, no password
                                + hex("0a 0b 01") + str("id") + hex("06") + str("u1") + hex("01");
    EXPECT_EQ(platform::amf::encodeAmf3(raise.toWire()).toHex(' '), expected.toHex(' '));
}

TEST(ActionEventGoldenBytes, ListCollection)
{
    HoldVideosEvent hold(HoldVideosEvent::HOLD_VIDEOS_EVENT);
    hold.operatorID = QStringLiteral("t");
    Value user = Value::object();
    user.set(QStringLiteral("id"), QStringLiteral("a"));
    hold.users = Value::array({user});
    // In the collection, 07 marks externalizable traits and 43 is the class name's header, 33
    // bytes giving 33 * 2 + 1 = 67. In the array, 03 counts one dense element and 01 ends its
    // empty named part.
    const QByteArray expected = sealedTraits({"data", "red5Type", "operatorID", "operatorType", "users"})
                                + hex("00")
                                + hex("06") + str("holdVideosEvent")
                                + hex("06") + str("t")
                                + hex("01")                        // operatorType: null
                                // users: externalizable array collection around a dense array
                                + hex("0a 07 43") + QByteArray("flex.messaging.io.ArrayCollection")
                                + hex("09 03 01")
                                + hex("0a 0b 01") + str("id") + hex("06") + str("a") + hex("01");
    EXPECT_EQ(platform::amf::encodeAmf3(hold.toWire()).toHex(' '), expected.toHex(' '));
}

TEST(ActionEventGoldenBytes, UnsetNumberIsNaNAndDataIsUndefined)
{
    ChangeModeEvent home(ChangeModeEvent::CHANGE_MODE_EVENT);
    const QByteArray expected = sealedTraits({"data", "red5Type", "roomMode", "layout", "operatorID", "operatorType"})
                                + hex("00")
                                + hex("06") + str("changeModeEvent")
                                + hex("05 7f f8 00 00 00 00 00 00")   // roomMode: NaN
                                + hex("01 01 01");                   // layout, operatorID, operatorType: null
    EXPECT_EQ(platform::amf::encodeAmf3(home.toWire()).toHex(' '), expected.toHex(' '));

    // Read back, the members keep their kinds.
    const auto decoded = platform::amf::decodeAmf3All(expected);
    ASSERT_TRUE(decoded.ok());
    ASSERT_EQ(decoded.values.size(), 1);
    EXPECT_TRUE(decoded.values[0]["data"].isUndefined());
    // NaN never equals itself, so isnan is needed; the fallback 0 makes the check fail if no
    // number came back.
    EXPECT_TRUE(std::isnan(decoded.values[0]["roomMode"].numberOr(0)));
}
