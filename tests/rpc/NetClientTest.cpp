// The client object's calls, without a connection: what is dispatched and what goes back.
#include <gtest/gtest.h>

#include "event/BaseRed5Event.h"
#include "rpc/NetClient.h"

using platform::Value;

namespace {

Value record(const char *type)
{
    Value r = Value::object();
    if (type)
        r.set(QStringLiteral("red5Type"), QString::fromLatin1(type));
    return r;
}

} // namespace

TEST(NetClient, DispatchesUnderTheHandlerTypeAndAnswersByKind)
{
    platform::events::EventDispatcher dispatcher;
    NetClient client(dispatcher);
    QStringList seen;
    for (const char *type : {"messageHandlerEvent", "disconnectHandlerEvent", "ping", "fooHandlerEventEvent"})
        dispatcher.addEventListener(QString::fromLatin1(type),
                                    [&](const platform::events::EventPtr &e) { seen << e->type(); });

    Value result;
    // A chat message without its message record is dispatched, without a receipt.
    ASSERT_TRUE(client.invoke(QStringLiteral("onRed5EventListener"), {record("messageEvent")}, result));
    EXPECT_TRUE(result.isUndefined());
    Value withNull = record("messageEvent");
    withNull.set(QStringLiteral("message"), Value::null());
    result = Value::object();
    ASSERT_TRUE(client.invoke(QStringLiteral("onRed5EventListener"), {withNull}, result));
    EXPECT_TRUE(result.isUndefined());
    // The server's removal goes to its notification type, not to the local disconnect request.
    client.invoke(QStringLiteral("onRed5EventListener"), {record("disconnectEvent")}, result);
    client.invoke(QStringLiteral("onRed5EventListener"), {record("ping")}, result);
    client.invoke(QStringLiteral("onRed5EventListener"), {record("fooEventEvent")}, result);
    EXPECT_EQ(seen, (QStringList{"messageHandlerEvent", "messageHandlerEvent", "disconnectHandlerEvent", "ping",
                                 "fooHandlerEventEvent"}));

    // Without a type, or without a record, nothing is dispatched.
    seen.clear();
    client.invoke(QStringLiteral("onRed5EventListener"), {record(nullptr)}, result);
    client.invoke(QStringLiteral("onRed5EventListener"), {}, result);
    EXPECT_TRUE(seen.isEmpty());

    // The media server's own calls are accepted; unknown names are not the client's.
    EXPECT_TRUE(client.invoke(QStringLiteral("onBWDone"), {}, result));
    EXPECT_TRUE(result.isUndefined());
    EXPECT_TRUE(client.invoke(QStringLiteral("close"), {}, result));
    EXPECT_FALSE(client.invoke(QStringLiteral("somethingElse"), {}, result));
}
