/*
 * Checks the rules by which Room::parseObject fills a room from its two kinds of source, an XML
 * element and a Value object. A missing source of either kind gives the initial values. With a
 * source present, a field it lacks follows a rule that depends on the kind: a plain number is 0
 * from XML but NaN from an object, while showReg and downloadFlag fall back to 1.
 */
#include "vo/Room.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Value;

namespace {

// The `room` element of a "roomInfo" reply with the given children.
struct RoomReply
{
    // The node returned by room() is only a handle into this document, so the RoomReply must stay
    // alive while the node is in use.
    pugi::xml_document doc;
    explicit RoomReply(const char *xml) { doc.load_string(xml); }
    pugi::xml_node room() const { return doc.child("response").child("room"); }
};

} // namespace

TEST(RoomRecord, MissingSourceGivesInitialValues)
{
    pugi::xml_document empty;
    // Three ways of having no source: a null value, an undefined value, and the empty node handle
    // that pugixml returns for a child that does not exist.
    for (const FieldSource &source : {FieldSource(Value::null()), FieldSource(Value()),
                                      FieldSource(empty.child("room"))}) {
        const auto room = Room::parseObject(source);
        EXPECT_EQ(room->downloadFlag(), 1);
        EXPECT_EQ(room->showReg(), 0);
        EXPECT_EQ(room->screenWidth(), 640);
        EXPECT_EQ(room->screenHeight(), 480);
        EXPECT_EQ(room->roomMode(), 0);
        // The initial id is empty text, not null text. isEmpty is true for both, so the two checks
        // are needed together.
        EXPECT_FALSE(room->id().isNull());
        EXPECT_TRUE(room->id().isEmpty());
    }
}

TEST(RoomRecord, FromTheReplyElement)
{
    struct Case {
        const char *children;
        double showReg, downloadFlag;
    };
    const Case cases[] = {
        {"", 1, 1},                                               // absent: both on
        {"<showReg>0</showReg><downloadFlag>0</downloadFlag>", 0, 0},
        {"<showReg/><downloadFlag></downloadFlag>", 0, 0},        // present but empty: 0
        {"<showReg>1</showReg><downloadFlag>x</downloadFlag>", 1, std::nan("")},
    };
    for (const Case &c : cases) {
        // The fixed children test text handling. The spaces around 30 do not stop the number being
        // read, and the expected note has no space between "Exam &" and the CDATA part, so the
        // pieces of text are trimmed before they are joined.
        const QByteArray xml = QByteArray("<response><room><id>42</id><roomName><![CDATA[Maths & more]]></roomName>"
                                          "<roomLayout>9</roomLayout><roomMaxUsers> 30 </roomMaxUsers>"
                                          "<note>\n  Exam &amp; <![CDATA[<b>review</b>]]>\n</note>") +
                               c.children + "</room></response>";
        RoomReply reply(xml.constData());
        const auto room = Room::parseObject(reply.room());
        SCOPED_TRACE(c.children);
        EXPECT_EQ(room->id(), "42");
        EXPECT_EQ(room->roomName(), "Maths & more");
        EXPECT_EQ(room->roomLayout(), "9");
        EXPECT_EQ(room->roomMaxUsers(), 30);
        EXPECT_EQ(room->lock(), 0);                 // a missing child reads as empty text
        EXPECT_EQ(room->screenWidth(), 0);
        EXPECT_EQ(room->note(), "Exam &<b>review</b>");
        EXPECT_FALSE(room->rtmptChat().isNull());
        EXPECT_EQ(room->showReg(), c.showReg);
        // NaN is not equal to itself, so EXPECT_EQ would fail even when the result is right.
        if (std::isnan(c.downloadFlag)) {
            EXPECT_TRUE(std::isnan(room->downloadFlag()));
        }
        else
            EXPECT_EQ(room->downloadFlag(), c.downloadFlag);
    }
}

TEST(RoomRecord, TruncatedReplyGivesWhatWasRead)
{
    // The XML reader keeps the part of a broken document it could read; the record takes the
    // children that are there and treats the rest as missing.
    RoomReply reply("<response><room><id>42</id><lock>1</lock><roomName>unterminated");
    const auto room = Room::parseObject(reply.room());
    EXPECT_EQ(room->id(), "42");
    EXPECT_EQ(room->lock(), 1);
    EXPECT_EQ(room->downloadFlag(), 1);
    EXPECT_EQ(room->screenWidth(), 0);
}

TEST(RoomRecord, FromTheRoomDataObject)
{
    Value source = Value::object();
    source.set("id", 42);
    source.set("roomLayout", 9);
    source.set("wbScale", -1);
    // A null showReg counts as absent and gives 1, while the text "0" in downloadFlag is a real
    // value and gives 0.
    source.set("showReg", Value::null());
    source.set("downloadFlag", "0");
    source.set("note", Value::null());
    const auto room = Room::parseObject(source);
    EXPECT_EQ(room->id(), "42");
    EXPECT_EQ(room->roomLayout(), "9");
    EXPECT_EQ(room->wbScale(), -1);
    EXPECT_EQ(room->showReg(), 1);
    EXPECT_EQ(room->downloadFlag(), 0);
    EXPECT_TRUE(std::isnan(room->lock()));        // absent from an object: NaN
    EXPECT_TRUE(room->note().isNull());
    EXPECT_TRUE(room->rollcallName().isNull());

    const Value v = room->toValue();
    EXPECT_EQ(v.fields().first().first, "id");
    EXPECT_EQ(v.fields().last().first, "rollcallName");
    EXPECT_EQ(Room::parseObject(v)->toValue(), v);
}
