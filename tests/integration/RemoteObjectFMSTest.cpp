// The reusable layer's remote-object proxy against the test server.
#include "ClassroomLinkFixture.h"

#include "framework/RemoteCallEvent.h"
#include "framework/RemoteObjectFMS.h"

using platform::Value;
using platform::events::EventPtr;

// Drives the proxy through its gateway connection to the test server, with handlers that echo,
// refuse or stay silent. A call returns a token at once; its outcome comes later, while waitUntil
// runs, and reaches the token's responders and the proxy's RESULT or FAULT listeners. A result
// also goes to the listeners of the Method with the called name. The connection is shared with its
// users and can outlive the proxy.
TEST_F(ClassroomLinkFixture, RemoteObjectProxyPropertiesAndResultsByMethodName)
{
    server.onCall(QStringLiteral("echo"), [](serverlib::TestServerConnection &, const serverlib::ServerCall &call) {
        return serverlib::CallReply{true, call.arguments.value(0)};
    });
    RemoteObjectFMS proxy;
    // "destination" is not kept as a dynamic property: after the write it reads as undefined, just
    // like a name that was never set, while "kept" returns its 2.
    proxy.setProperty(QStringLiteral("destination"), Value(1));
    EXPECT_TRUE(proxy.getProperty(QStringLiteral("destination")).isUndefined());
    EXPECT_TRUE(proxy.getProperty(QStringLiteral("never")).isUndefined());
    proxy.setProperty(QStringLiteral("kept"), Value(2));
    EXPECT_EQ(proxy.getProperty(QStringLiteral("kept")), Value(2));

    // The first request with a URL opens the connection. Asking again, with no URL or with the
    // same one, must return the same object, which is why the server still counts one connection.
    const auto connection = proxy.gatewayConnection(server.rtmpUrl(QStringLiteral("app")), {Value("user")});
    ASSERT_TRUE(waitUntil([&] { return connection->isConnected(); }));
    EXPECT_EQ(proxy.gatewayConnection(), connection);
    EXPECT_EQ(proxy.gatewayConnection(server.rtmpUrl(QStringLiteral("app"))), connection);
    EXPECT_EQ(server.connections().size(), 1);
    EXPECT_EQ(server.lastConnection()->objectEncoding(), platform::amf::ObjectEncoding::Amf0);

    auto echo = std::make_shared<Method>();
    echo->name = QStringLiteral("echo");
    auto other = std::make_shared<Method>();
    other->name = QStringLiteral("other");
    // The uncalled method stands first, so a proxy that simply notified its first entry would
    // raise onOther and fail.
    proxy.methods = {other, echo};
    int onProxy = 0, onEcho = 0, onOther = 0;
    Value tokenResult;
    proxy.addEventListener(RemoteCallEvent::RESULT, [&](const EventPtr &) { ++onProxy; });
    echo->addEventListener(RemoteCallEvent::RESULT, [&](const EventPtr &) { ++onEcho; });
    other->addEventListener(RemoteCallEvent::RESULT, [&](const EventPtr &) { ++onOther; });
    auto token = proxy.callProperty(QStringLiteral("echo"), {Value("ping")});
    ASSERT_TRUE(token);
    // Adding the responder after the call is in time, because the answer can only be handled once
    // waitUntil lets events run.
    token->addResponder({[&](const Value &v) { tokenResult = v; }, {}});
    // Only the proxy's listener is waited for. The checks below do not wait, so the method and the
    // token must have been told by then as well.
    ASSERT_TRUE(waitUntil([&] { return onProxy == 1; }));
    EXPECT_EQ(onEcho, 1);
    EXPECT_EQ(onOther, 0);
    EXPECT_EQ(tokenResult, Value("ping"));
    EXPECT_EQ(token->message.body, QStringLiteral("success"));
}

TEST_F(ClassroomLinkFixture, RemoteObjectProxyFaultsCarryTheStatusFields)
{
    // A false first field in the reply turns it into a fault with `info` as its content. The
    // argument count travels back inside it, so the client side can check what the server
    // received.
    server.onCall(QStringLiteral("fails"), [](serverlib::TestServerConnection &, const serverlib::ServerCall &call) {
        Value info = Value::object();
        info.set(QStringLiteral("code"), QStringLiteral("App.Refused"));
        info.set(QStringLiteral("level"), QStringLiteral("error"));
        info.set(QStringLiteral("argumentCount"), int(call.arguments.size()));
        return serverlib::CallReply{false, info};
    });
    RemoteObjectFMS proxy;
    const auto connection = proxy.gatewayConnection(server.rtmpUrl(QStringLiteral("app")));
    ASSERT_TRUE(waitUntil([&] { return connection->isConnected(); }));
    std::shared_ptr<RemoteCallEvent> fault;
    proxy.addEventListener(RemoteCallEvent::FAULT,
                           [&](const EventPtr &e) { fault = std::static_pointer_cast<RemoteCallEvent>(e); });
    // A call without arguments sends only its name.
    auto token = proxy.callProperty(QStringLiteral("fails"));
    ASSERT_TRUE(waitUntil([&] { return fault != nullptr; }));
    EXPECT_EQ(fault->faultCode, QStringLiteral("App.Refused"));
    // The text is put together from the status level: "error" becomes "level: error".
    EXPECT_EQ(fault->faultString, QStringLiteral("level: error"));
    EXPECT_EQ(fault->faultDetail, QString());
    EXPECT_EQ(fault->result["argumentCount"].toNumber(), 0.0);   // AMF0 numbers come back as doubles
    EXPECT_EQ(token->message.body, QStringLiteral("fault"));
}

// The connection outlives the proxy when its users hold it: answers that arrive after the proxy
// has gone reach nobody.
TEST_F(ClassroomLinkFixture, AnAnswerAfterTheProxyIsGoneDoesNothing)
{
    auto proxy = std::make_unique<RemoteObjectFMS>();
    const auto connection = proxy->gatewayConnection(server.rtmpUrl(QStringLiteral("app")));
    ASSERT_TRUE(waitUntil([&] { return connection->isConnected(); }));
    serverlib::TestServerConnection *peer = server.lastConnection();
    // Both calls stay pending, so the test itself decides when their answers are sent.
    peer->ignoreCalls();
    QList<double> calls;
    // Connected before the calls are made, so both transaction ids are caught; an answer is
    // matched to its call by that id.
    QObject::connect(peer, &serverlib::TestServerConnection::callReceived,
                     [&](const serverlib::ServerCall &call) { calls << call.transactionId; });
    int answered = 0;
    // Success and failure raise the same counter, so an answer that reaches a responder by either
    // route shows up.
    for (const char *name : {"slowResult", "slowFault"})
        proxy->callProperty(QString::fromLatin1(name))->addResponder({[&](const Value &) { ++answered; },
                                                                       [&](const Value &) { ++answered; }});
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 2; }));
    // The proxy goes while both calls are open; `connection` keeps the link alive to receive their
    // answers.
    proxy.reset();

    for (int i = 0; i < 2; ++i) {
        platform::rtmp::Command answer;
        // The first call, slowResult, gets a _result and the second, slowFault, an _error, so both
        // answer paths run without the proxy.
        answer.name = i == 0 ? QStringLiteral("_result") : QStringLiteral("_error");
        answer.transactionId = calls[i];
        answer.arguments = {Value::object()};
        peer->sendCommand(answer);
    }
    // The client answers a call of the server only after it has taken everything sent before.
    bool probed = false;
    peer->callClient(QStringLiteral("probe"), {}, [&](bool, const Value &) { probed = true; });
    // Without this wait the zero below would prove nothing, since it could be read before the
    // answers had arrived.
    ASSERT_TRUE(waitUntil([&] { return probed; }));
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(connection->isConnected());
}
