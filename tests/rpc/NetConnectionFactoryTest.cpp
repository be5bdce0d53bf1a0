// The connection factory: one object per kind, the first request's handlers, connect
// arguments by what is given, and a new peer-to-peer connection every time.
#include "support/WaitUntil.h"
#include <gtest/gtest.h>

#include "serverlib/RtmpTestServer.h"
#include "serverlib/TestServerConnection.h"
#include "model/QvliveModelLocator.h"
#include "platform/net/NetConnection.h"
#include "rpc/NetClient.h"
#include "rpc/NetConnectionFactory.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using platform::Value;

namespace {

using testsupport::waitUntil;

// Each test runs against its own local server and starts with the connection counter at zero. The
// factory keeps its objects in static state, so teardown clears them; otherwise a test could be
// handed the connection an earlier one made.
class NetConnectionFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on without a
        // listening server.
        ASSERT_TRUE(server.listen());
        QvliveModelLocator::setNetConnectionID(0);
    }
    // Teardown runs before the fixture's members are destroyed, so the factory is reset while the
    // server still exists.
    void TearDown() override { NetConnectionFactory::resetForTesting(); }

    serverlib::RtmpTestServer server;
};

} // namespace

TEST_F(NetConnectionFactoryTest, ChatKeepsOneObjectAndItsFirstHandler)
{
    QStringList first, second;
    const Value user("user"), room("room");
    auto a = NetConnectionFactory::createChatNetConnection(
        server.rtmpUrl(QStringLiteral("chat")), [&](const Value &i) { first << i["code"].toString(); }, {}, user, room,
        Value::null());
    // The connect command can be read on the server only once the handshake is through, so the
    // wait comes first. The room was given too, yet it is held back along with the null third
    // argument.
    ASSERT_TRUE(waitUntil([&] { return a->isConnected(); }));
    // Only the user goes when the third argument is missing.
    EXPECT_EQ(server.lastConnection()->connectCommand().arguments, QList<Value>{user});
    EXPECT_EQ(a->objectEncoding(), platform::amf::ObjectEncoding::Amf3);

    auto b = NetConnectionFactory::createChatNetConnection(
        server.rtmpUrl(QStringLiteral("chat")), [&](const Value &i) { second << i["code"].toString(); }, {}, user,
        room, Value("params"));
    // A second call with another handler and other arguments returns the same object and connects
    // it again.
    EXPECT_EQ(a, b);
    // As b is a, isConnected() may still be true from the first connect; waiting for the server's
    // second connection as well makes sure that the new command is the one examined.
    ASSERT_TRUE(waitUntil([&] { return server.connections().size() == 2 && b->isConnected(); }));
    EXPECT_EQ(server.lastConnection()->connectCommand().arguments, (QList<Value>{user, room, Value("params")}));
    // The handler given first stays attached: it hears both successes, the second one included,
    // while the later handler is not called.
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(first.count(QStringLiteral("NetConnection.Connect.Success")), 2);
    // One client object, numbered when the object was made.
    EXPECT_EQ(std::static_pointer_cast<NetClient>(a->client())->id, 1.0);
    // The counter still stands at 1 after two calls, so reconnecting took no new number.
    EXPECT_EQ(QvliveModelLocator::netConnectionID(), 1.0);
}

TEST_F(NetConnectionFactoryTest, VideoKindsSendWhatIsGivenInAmf0)
{
    const Value user("user"), stream("stream");
    // Unlike the chat kind, a null last argument does not hold back the one before it: user,
    // stream and null are sent as user and stream.
    auto play = NetConnectionFactory::createVideoNetConnection(server.rtmpUrl(QStringLiteral("v")), {}, {}, user,
                                                               stream, Value::null());
    ASSERT_TRUE(waitUntil([&] { return play->isConnected(); }));
    EXPECT_EQ(server.lastConnection()->connectCommand().arguments, (QList<Value>{user, stream}));
    EXPECT_EQ(server.lastConnection()->objectEncoding(), platform::amf::ObjectEncoding::Amf0);
    auto publish = NetConnectionFactory::createPublishVideoNetConnection(server.rtmpUrl(QStringLiteral("v")), {}, {},
                                                                         user, Value::null(), Value::null());
    ASSERT_TRUE(waitUntil([&] { return publish->isConnected(); }));
    // Play and publish are kept apart although both use the same address.
    EXPECT_NE(play, publish);
    EXPECT_EQ(server.lastConnection()->connectCommand().arguments, QList<Value>{user});
}

TEST_F(NetConnectionFactoryTest, PeerToPeerIsANewConnectionEachTime)
{
    QStringList codes;
    auto a = NetConnectionFactory::createP2PNetConnection(QStringLiteral("rtmfp://127.0.0.1/key"),
                                                          [&](const Value &i) { codes << i["code"].toString(); }, {});
    auto b = NetConnectionFactory::createP2PNetConnection(QStringLiteral("rtmfp://127.0.0.1/key"), {}, {});
    EXPECT_NE(a, b);
    // No client object is attached to this kind, in contrast to the chat connection.
    EXPECT_EQ(a->client(), nullptr);
    // The failure is reported later through the handler, so the test waits; codes.first() needs a
    // list that is not empty.
    ASSERT_TRUE(waitUntil([&] { return !codes.isEmpty(); }));
    EXPECT_EQ(codes.first(), QStringLiteral("NetConnection.Connect.Failed"));
}
