// The record a classroom event becomes on its way to the server.
#include <gtest/gtest.h>

#include "event/BaseRed5Event.h"
#include "event/ChangeModeEvent.h"
#include "event/ConnectEvent.h"
#include "event/HoldVideosEvent.h"
#include "event/KickEvent.h"
#include "event/MessageEvent.h"
#include "event/RollcallEvent.h"
#include "event/ShareFileEvent.h"
#include "event/VoteEvent.h"
#include "event/WhiteBoardEvent.h"

#include <cmath>

using platform::Value;

namespace {

// Names come out in the order the record holds its fields, so comparing the list also pins the
// order in which the members are written.
QStringList memberNames(const Value &record)
{
    QStringList names;
    for (const auto &field : record.fields())
        names << field.first;
    return names;
}

// Each user carries a password so that the tests below can tell whether the conversion to the wire
// form removed it.
Value userRecord(const QString &id)
{
    Value user = Value::object();
    user.set(QStringLiteral("id"), id);
    user.set(QStringLiteral("name"), QStringLiteral("Ann"));
    user.set(QStringLiteral("password"), QStringLiteral("secret"));
    return user;
}

} // namespace

TEST(ActionEventWire, PlainActionCarriesDataRed5TypeAndItsFieldsOnly)
{
    KickEvent kick(KickEvent::KICK_EVENT);
    kick.userID = QStringLiteral("u7");
    const Value wire = kick.toWire();

    EXPECT_TRUE(wire.isObject());
    EXPECT_TRUE(wire.className().isEmpty());
    // operatorType was never set, yet it has its place in the list: an unset field is sent as
    // null, not left out.
    EXPECT_EQ(memberNames(wire), (QStringList{"data", "red5Type", "operatorType", "userID"}));
    EXPECT_TRUE(wire["data"].isUndefined());
    EXPECT_EQ(wire["red5Type"], Value("kickEvent"));
    EXPECT_TRUE(wire["operatorType"].isNull());
    EXPECT_EQ(wire["userID"], Value("u7"));
    // A record that is not dynamic is written with a fixed member list, so the names checked above
    // are all it can carry.
    EXPECT_FALSE(wire.objectBody()->dynamic);
}

TEST(ActionEventWire, UnsetFieldsKeepTheirInitialForms)
{
    // Number unset: NaN, never 0. int unset: 0. Text and records: null. Listed exceptions start
    // as the empty text or 0.
    ChangeModeEvent home(ChangeModeEvent::CHANGE_MODE_EVENT);
    home.operatorType = QStringLiteral("isServer");
    const Value wire = home.toWire();
    EXPECT_TRUE(wire["roomMode"].isNumber());
    // NaN compares unequal to everything, itself included, so EXPECT_EQ could not check this. The
    // fallback 0 is not NaN, so a missing number fails too.
    EXPECT_TRUE(std::isnan(wire["roomMode"].numberOr(0)));
    EXPECT_TRUE(wire["operatorID"].isNull());
    EXPECT_TRUE(wire["layout"].isNull());

    RollcallEvent end(RollcallEvent::END_ROLLCALL_EVENT);
    EXPECT_EQ(end.toWire()["countdown"], Value(0));
    // The kind is checked besides the value because AMF3 writes integers and doubles under
    // different markers, so a 0 of the other kind would change the bytes sent.
    EXPECT_TRUE(end.toWire()["countdown"].isInt());

    VoteEvent result(VoteEvent::RESULT_VOTE_EVENT);
    const Value vote = result.toWire();
    EXPECT_EQ(vote["ids"], Value(""));
    EXPECT_TRUE(vote["user"].isNull());
    EXPECT_TRUE(vote["vote"].isNull());
    EXPECT_TRUE(vote["voteOptions"].isNull());
}

TEST(ActionEventWire, RecordsTravelAsAnonymousObjectsWithoutPassword)
{
    MessageEvent message(MessageEvent::MESSAGE_EVENT, Value::object());
    EXPECT_EQ(memberNames(message.toWire()), (QStringList{"data", "red5Type", "message", "user"}));
    // A record that was never filled stays null; the removal of the password must not turn it into
    // an empty object.
    EXPECT_TRUE(message.toWire()["user"].isNull());

    ShareFileEvent share(ShareFileEvent::SHARE_FILE_ADD_EVENT);
    Value file = Value::object();
    file.set(QStringLiteral("id"), QStringLiteral("f1"));
    share.shareFile = file;
    EXPECT_EQ(share.toWire()["shareFile"], file);

    VoteEvent vote(VoteEvent::VOTE_EVENT);
    vote.user = userRecord(QStringLiteral("u1"));
    // The password is dropped while the wire record is built, so it has to be looked for in the
    // result of toWire() and not in the event.
    const Value sent = vote.toWire()["user"];
    EXPECT_EQ(sent["id"], Value("u1"));
    EXPECT_FALSE(sent.has(QStringLiteral("password")));
    // The event's own field is left as the sender filled it.
    EXPECT_TRUE(vote.user.has(QStringLiteral("password")));
}

TEST(ActionEventWire, ListsTravelAsArrayCollections)
{
    HoldVideosEvent hold(HoldVideosEvent::HOLD_VIDEOS_EVENT);
    hold.users = Value::array({userRecord(QStringLiteral("a")), userRecord(QStringLiteral("b"))});
    const Value users = hold.toWire()["users"];
    // This has to hold before externalizable() is followed below, so the test stops here if the
    // list was sent as a plain array.
    ASSERT_TRUE(users.isExternalizable());
    EXPECT_EQ(users.externalizable()->className, QStringLiteral("flex.messaging.io.ArrayCollection"));
    const Value body = users.externalizable()->body;
    // The size is asserted first because the checks below index both elements; "b" at index 1
    // shows that the order of the list is kept.
    ASSERT_EQ(body.size(), 2);
    EXPECT_EQ(body.at(1)["id"], Value("b"));
    // Removing the password reaches the records inside a list as well, not just a record that is
    // itself a field.
    EXPECT_FALSE(body.at(0).has(QStringLiteral("password")));
}

// What a copy keeps depends on how the value got into the event. Fields assigned after
// construction, such as userID, shareFile and rtmp, are back at null in the clone, while what was
// passed to the constructor (the type, a message, a whiteboard account and its context) is carried
// over. A handler that needs an assigned field must therefore read it from the event itself and
// not from a clone.
TEST(ActionEventWire, CopiesCarryTheTypeOnly)
{
    KickEvent kick(KickEvent::KICK_EVENT);
    kick.operatorType = QStringLiteral("isAdmin");
    kick.userID = QStringLiteral("u2");
    auto copy = std::dynamic_pointer_cast<KickEvent>(kick.clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->type(), QStringLiteral("kickEvent"));
    EXPECT_EQ(copy->red5Type, QStringLiteral("kickEvent"));
    EXPECT_TRUE(copy->operatorType.isNull());
    EXPECT_TRUE(copy->userID.isNull());

    ShareFileEvent share(ShareFileEvent::SHARE_FILE_EDIT_EVENT);
    share.shareFile = Value::object();
    auto shareCopy = std::dynamic_pointer_cast<ShareFileEvent>(share.clone());
    EXPECT_TRUE(shareCopy->shareFile.isNull());

    Value line = Value::object();
    line.set(QStringLiteral("content"), QStringLiteral("hi"));
    MessageEvent message(MessageEvent::MESSAGE_EVENT, line);
    auto messageCopy = std::dynamic_pointer_cast<MessageEvent>(message.clone());
    EXPECT_EQ(messageCopy->message, line);

    WhiteBoardEvent shape(WhiteBoardEvent::WHITEBOARD_SHAPECHANGE_EVENT, QStringLiteral("acc"), line);
    auto shapeCopy = std::dynamic_pointer_cast<WhiteBoardEvent>(shape.clone());
    EXPECT_EQ(shapeCopy->curOpearUserAccount, QStringLiteral("acc"));
    EXPECT_EQ(shapeCopy->notifyContext, line);

    ConnectEvent connect(ConnectEvent::CONNECT_VIDEO_EVENT);
    connect.rtmp = QStringLiteral("rtmp://h/app/");
    EXPECT_TRUE(std::dynamic_pointer_cast<ConnectEvent>(connect.clone())->rtmp.isNull());
}

TEST(NotificationEvent, HandlerTypeReplacesTheFirstEventOnly)
{
    const struct {
        const char *server;
        const char *handler;
    } cases[] = {
        {"messageEvent", "messageHandlerEvent"},
        {"removeCurrentShareFileEvent", "removeCurrentShareFileHandlerEvent"},
        {"limitAllMessageEvent", "limitAllMessageHandlerEvent"},
        {"fooEventBarEvent", "fooHandlerEventBarEvent"},
        {"noSuffix", "noSuffix"},
        {"", ""},
    };
    // Only the first "Event" becomes "HandlerEvent", wherever it stands: "fooEventBarEvent" turns
    // into "foo" + "HandlerEvent" + "BarEvent". A name without "Event", or an empty one, comes
    // back unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(BaseRed5Event::handlerType(QString::fromUtf8(c.server)), QString::fromUtf8(c.handler)) << c.server;
}

TEST(NotificationEvent, KeepsTheServerRecordAsItArrived)
{
    Value record = Value::object();
    record.set(QStringLiteral("red5Type"), QStringLiteral("messageEvent"));
    // The event is dispatched under the handler name, while the record inside keeps the server's
    // own red5Type, so the two differ on purpose. The record is a constructor argument and
    // survives clone().
    BaseRed5Event event(BaseRed5Event::handlerType(QStringLiteral("messageEvent")), record);
    EXPECT_EQ(event.type(), QStringLiteral("messageHandlerEvent"));
    EXPECT_EQ(event.red5Type, QStringLiteral("messageHandlerEvent"));
    EXPECT_EQ(event.serverRecord["red5Type"], Value("messageEvent"));
    auto copy = std::dynamic_pointer_cast<BaseRed5Event>(event.clone());
    EXPECT_EQ(copy->serverRecord, record);
}
