// The reusable layer's connection utilities: listener registries, listeners, the status and
// request events, the two generic commands and the remote-object proxy.
#include <gtest/gtest.h>

#include "framework/ConnectFMSCommand.h"
#include "framework/ConnectFMSEvent.h"
#include "framework/ConnectSharedObjectCommand.h"
#include "framework/ConnectSharedObjectEvent.h"
#include "framework/ConnectStatusEvent.h"
#include "framework/ConnectionListenerManager.h"
#include "framework/NetConnectionDelegate.h"
#include "framework/RemoteObjectFMS.h"
#include "framework/RemoteSharedObjectAMF0.h"
#include "platform/net/NetConnection.h"
#include "framework/ServiceLocator.h"
#include "framework/ShareObjectListVO.h"
#include "framework/ShareObjectListenerManager.h"
#include "platform/device/FakeClock.h"


using platform::Value;
using platform::events::EventPtr;

namespace {

// Builds the kind of info record a connection reports, with code as its text field, so tests can
// call onResult() without a server.
Value status(const char *code, const Value &application = Value())
{
    Value info = Value::object();
    info.set(QStringLiteral("code"), QString::fromLatin1(code));
    // Only an undefined value, the default argument, leaves the field out; a null passed on
    // purpose would still be written.
    if (!application.isUndefined())
        info.set(QStringLiteral("application"), application);
    return info;
}

} // namespace

// The registry is one object for the whole process, so the test removes the entries it adds.
// Adding under a name already in use replaces the earlier listener, and a removed name gives a
// null pointer.
TEST(ListenerRegistries, AddReplaceRemoveAndKinds)
{
    auto *connections = ConnectionListenerManager::getInstance();
    EXPECT_EQ(connections, ConnectionListenerManager::getInstance());
    auto first = std::make_shared<ConnectionListener>(QStringLiteral("a"));
    auto second = std::make_shared<ConnectionListener>(QStringLiteral("a"));
    connections->addListener(QStringLiteral("a"), first);
    connections->addListener(QStringLiteral("a"), second);
    EXPECT_EQ(connections->getListener(QStringLiteral("a")), second);
    connections->removeListener(QStringLiteral("a"));
    EXPECT_EQ(connections->getListener(QStringLiteral("a")), nullptr);

    // An entry of the other kind is not handed out as a connection listener.
    connections->addListener(QStringLiteral("so"), std::make_shared<ShareObjectListener>(QStringLiteral("so")));
    // The entry does exist, but as a ShareObjectListener; the lookup checks the kind and gives
    // null rather than a pointer of the wrong type.
    EXPECT_EQ(connections->getListener(QStringLiteral("so")), nullptr);
    connections->removeListener(QStringLiteral("so"));
}

// Registering the same three callbacks twice stacks the success and fault ones but not the
// rejection one. A caller that registers again on a reconnect therefore gets success and fault
// twice, and rejection once.
TEST(ConnectionListener, SuccessAndFaultOnEveryCallRejectionOnce)
{
    ConnectionListener listener(QStringLiteral("c"));
    EXPECT_TRUE(listener.isReConnection());
    int success = 0, fault = 0, rejected = 0;
    for (int i = 0; i < 2; ++i)
        listener.addEventListenerFunction([&](const EventPtr &) { ++success; }, [&](const EventPtr &) { ++fault; },
                                          [&](const EventPtr &) { ++rejected; });
    // Each type is dispatched once, so the counters show how many registrations are in force: 2, 2
    // and 1.
    for (const QString &type : {ConnectStatusEvent::CONNECT_SUCCESS_EVENT, ConnectStatusEvent::CONNECT_FAULT_EVENT,
                                ConnectStatusEvent::CONNECT_REJECTED_EVENT})
        listener.dispatchEvent(std::make_shared<ConnectStatusEvent>(type, QStringLiteral("x")));
    EXPECT_EQ(success, 2);
    EXPECT_EQ(fault, 2);
    EXPECT_EQ(rejected, 1);
    listener.colseConnection();   // no connection: nothing to close
}

TEST(ShareObjectListener, SecondCallbacksAreRememberedButTheFirstStayRegistered)
{
    ShareObjectListener listener(QStringLiteral("s"));
    QStringList calls;
    listener.addEventListenerFunction([&](const EventPtr &) { calls << "complete1"; },
                                      [&](const EventPtr &) { calls << "change1"; });
    listener.addEventListenerFunction([&](const EventPtr &) { calls << "complete2"; },
                                      [&](const EventPtr &) { calls << "change2"; });
    // Calls the remembered callback directly, without dispatching an event, which is why only the
    // latest one, complete2, answers.
    listener.onCompleteHanderFun(nullptr);
    EXPECT_EQ(calls, QStringList{"complete2"});
    calls.clear();
    // Removal goes by the remembered callbacks, so it takes away the second pair and cannot reach
    // the first. Both events below are then still answered by complete1 and change1.
    listener.removeAllEventListener();
    listener.dispatchEvent(std::make_shared<platform::events::Event>(ShareObjectListener::COMPLETE));
    listener.dispatchEvent(std::make_shared<platform::events::Event>(ShareObjectListener::CHANGE));
    EXPECT_EQ(calls, (QStringList{"complete1", "change1"}));

    // With a single pair, removing takes both registrations away.
    ShareObjectListener single(QStringLiteral("t"));
    single.addEventListenerFunction([&](const EventPtr &) { calls << "x"; }, [&](const EventPtr &) { calls << "y"; });
    single.removeAllEventListener();
    EXPECT_FALSE(single.hasEventListener(ShareObjectListener::COMPLETE));
    EXPECT_FALSE(single.hasEventListener(ShareObjectListener::CHANGE));
}

TEST(ConnectionLayerEvents, CopiesKeepTheirFields)
{
    ConnectSharedObjectEvent request(ConnectSharedObjectEvent::CONNECTION_SHAREOBJECT_EVENT, QStringLiteral("so"),
                                     QStringLiteral("board_1"), QStringLiteral("proxy"), true);
    // The dynamic cast gives null unless clone() made an object of the full derived type, so this
    // also tests the type of the copy.
    auto copy = std::dynamic_pointer_cast<ConnectSharedObjectEvent>(request.clone());
    EXPECT_EQ(copy->name, QStringLiteral("board_1"));
    EXPECT_EQ(copy->connID, QStringLiteral("proxy"));
    EXPECT_TRUE(copy->persistence);
    // The original is a temporary that is gone after this statement, so the status read below
    // belongs to the copy alone.
    auto statusCopy = std::dynamic_pointer_cast<ConnectStatusEvent>(
        ConnectStatusEvent(ConnectStatusEvent::CONNECT_FAULT_EVENT, QStringLiteral("Closed")).clone());
    EXPECT_EQ(statusCopy->status, QStringLiteral("Closed"));

    ShareObjectListVO list;
    EXPECT_EQ(list.size(), 0);
    // An empty list still owns a collection; the ASSERT keeps the next line from using a null
    // pointer.
    ASSERT_TRUE(list.listAryCollection());
    EXPECT_EQ(list.listAryCollection()->size(), 0);
}

// Drives the command through onResult() alone. The request event and the listener are put in place
// directly instead of by execute(), so no service or connection is needed. Outcomes are read in
// two places: seen collects what the listener is told, and requests counts how often the connect
// request is dispatched again.
class ConnectFMSCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        command = std::make_shared<ConnectFMSCommand>();
        // This is the request the command dispatches again when it retries.
        command->connectFMSEvent =
            std::make_shared<ConnectFMSEvent>(ConnectFMSEvent::CONNECT_FMS_EVENT, QStringLiteral("fms"), Value::null());
        command->connectionListener = std::make_shared<ConnectionListener>(QStringLiteral("fms"));
        for (const QString &type : {ConnectStatusEvent::CONNECT_SUCCESS_EVENT, ConnectStatusEvent::CONNECT_FAULT_EVENT,
                                    ConnectStatusEvent::CONNECT_REJECTED_EVENT})
            command->connectionListener->addEventListener(type, [this](const EventPtr &e) {
                // Each entry joins type and status, for example "connectFaultEvent:Closed", so one
                // list comparison covers both as well as their order.
                seen << e->type() + QLatin1Char(':') + std::static_pointer_cast<ConnectStatusEvent>(e)->status;
            });
        // A retry goes out through the global dispatcher, so listening there is enough to count
        // it. No command is registered for it here, so a retry does not open a connection.
        requestListener = dispatcher().addEventListener(ConnectFMSEvent::CONNECT_FMS_EVENT,
                                                        [this](const EventPtr &) { ++requests; });
    }
    // The callback holds this, and the dispatcher outlives the fixture, so it must be removed
    // before the fixture is destroyed.
    void TearDown() override { dispatcher().removeEventListener(requestListener); }
    static platform::events::EventDispatcher &dispatcher() { return platform::events::EventDispatcher::instance(); }

    // Members are destroyed in reverse order, so the command goes first, then the scope that
    // installs the clock, and the clock last. Moving clock below scope would leave the scope
    // pointing at a destroyed clock.
    platform::device::FakeClock clock;
    platform::device::ClockScope scope{&clock};
    std::shared_ptr<ConnectFMSCommand> command;
    QStringList seen;
    int requests = 0;
    platform::events::EventDispatcher::ListenerId requestListener = 0;
};

// The status handed to the listener is the last part of the code: Connect.Failed gives "Failed",
// while success is reported as "success". NetworkChange gives no event at all.
TEST_F(ConnectFMSCommandTest, StatusCodesBecomeListenerEventsAndRetries)
{
    command->onResult(status("NetConnection.Connect.Success"));
    command->onResult(status("NetConnection.Connect.Failed"));
    command->onResult(status("NetConnection.Connect.NetworkChange"));
    EXPECT_EQ(seen, (QStringList{"connectSuccessEvent:success", "connectFaultEvent:Failed"}));
    // The retry waits on the clock and is not sent from within onResult().
    EXPECT_EQ(requests, 0);
    clock.advance(3000);
    EXPECT_EQ(requests, 1);   // the request is dispatched again, once
    clock.advance(9000);
    EXPECT_EQ(requests, 1);
}

// A rejection carries the server's application text, "full", as its status. It also marks the
// attempt as finished: the Closed that follows would otherwise be a fault with a retry, as the
// codes are handled in the neighbouring tests.
TEST_F(ConnectFMSCommandTest, ClosedAfterRejectedDoesNothing)
{
    command->onResult(status("NetConnection.Connect.Rejected", Value("full")));
    command->onResult(status("NetConnection.Connect.Closed"));
    EXPECT_EQ(seen, QStringList{"connectRejectedEvent:full"});
    clock.advance(10000);
    EXPECT_EQ(requests, 0);
}

TEST_F(ConnectFMSCommandTest, NoRetryWithoutReconnection)
{
    // Reconnection is on by default. Switching it off stops the retry, but the fault is still
    // reported to the listener.
    command->connectionListener->setIsReConnection(false);
    command->onResult(status("NetConnection.Connect.Closed"));
    EXPECT_EQ(seen, QStringList{"connectFaultEvent:Closed"});
    clock.advance(10000);
    EXPECT_EQ(requests, 0);
    // A status without an info record changes nothing.
    command->onResult(Value::null());
    EXPECT_EQ(seen.size(), 1);
}

TEST_F(ConnectFMSCommandTest, UnknownServiceReachesWhoeverDispatched)
{
    // A new command is used so that nothing SetUp() prepared can hide the lookup of the unknown
    // service.
    auto fresh = std::make_shared<ConnectFMSCommand>();
    EXPECT_THROW(fresh->execute(std::make_shared<ConnectFMSEvent>(ConnectFMSEvent::CONNECT_FMS_EVENT,
                                                                  QStringLiteral("nowhere"), Value::null())),
                 ServiceLocator::ServiceNotFound);
    // The flag is still set after the throw, so whoever catches the exception cannot take it as a
    // sign that a connection is under way.
    EXPECT_TRUE(fresh->isConnecting);
}

TEST(ConnectSharedObjectCommand, SyncEventsBecomeCompleteOrChange)
{
    auto command = std::make_shared<ConnectSharedObjectCommand>();
    // No services are registered: the request is refused with a console line, not an error.
    EXPECT_NO_THROW(command->execute(std::make_shared<ConnectSharedObjectEvent>(
        ConnectSharedObjectEvent::CONNECTION_SHAREOBJECT_EVENT, QStringLiteral("so"), QStringLiteral("n"),
        QStringLiteral("missing"))));
    auto listener = std::make_shared<ShareObjectListener>(QStringLiteral("so"));
    // The listener is never handed to the command. onResult() finds it in the registry, by the
    // service name given to execute(), so the names must match.
    ShareObjectListenerManager::getInstance()->addListener(QStringLiteral("so"), listener);
    QStringList seen;
    listener->addEventListenerFunction([&](const EventPtr &) { seen << "complete"; },
                                       [&](const EventPtr &) { seen << "change"; });
    const auto change = [](const char *code) {
        Value v = Value::object();
        v.set(QStringLiteral("code"), QString::fromLatin1(code));
        return v;
    };
    // An empty change list produces no event.
    command->onResult(Value::array());
    // A list with a clear in it means the first full synchronisation: it gives one complete and no
    // change, although a change entry is present too.
    command->onResult(Value::array({change("clear"), change("change")}));
    // Without a clear the same entry is reported as a change.
    command->onResult(Value::array({change("change")}));
    EXPECT_EQ(seen, (QStringList{"complete", "change"}));
    // The callbacks refer to the local seen list, so the listener must not stay in the
    // process-wide registry.
    ShareObjectListenerManager::getInstance()->removeListener(QStringLiteral("so"));
}

// A command lives as long as the connection or shared object that has it as client object, and
// goes with them: its delegate refers back to it weakly.
TEST(ConnectionLayerOwnership, CommandsGoWhenTheirConnectionAndSharedObjectLetGo)
{
    auto proxy = std::make_shared<RemoteObjectFMS>();
    auto board = std::make_shared<RemoteSharedObjectAMF0>();
    ServiceLocator::getInstance()->registerService(QStringLiteral("ownFms"), proxy);
    ServiceLocator::getInstance()->registerService(QStringLiteral("ownBoard"), board);
    auto connect = std::make_shared<ConnectFMSCommand>();
    // The test needs the connection object and its client, not a successful connection, so nothing
    // has to be listening at the given address.
    connect->execute(std::make_shared<ConnectFMSEvent>(ConnectFMSEvent::CONNECT_FMS_EVENT, QStringLiteral("ownFms"),
                                                       Value::null(), QStringLiteral("rtmp://127.0.0.1:1/none")));
    auto open = std::make_shared<ConnectSharedObjectCommand>();
    // The last argument names the service whose connection carries the shared object, so the
    // connect command has to run first.
    open->execute(std::make_shared<ConnectSharedObjectEvent>(ConnectSharedObjectEvent::CONNECTION_SHAREOBJECT_EVENT,
                                                             QStringLiteral("ownBoard"), QStringLiteral("wb_1"),
                                                             QStringLiteral("ownFms")));
    // Weak pointers watch the commands without keeping them alive; a shared one would make the
    // checks below meaningless.
    const std::weak_ptr<ConnectFMSCommand> connectLeft = connect;
    const std::weak_ptr<ConnectSharedObjectCommand> openLeft = open;
    // After these resets the test owns neither command, so whatever keeps them alive is inside the
    // layer itself.
    connect.reset();
    open.reset();
    EXPECT_FALSE(connectLeft.expired());     // the clients of the connection and the shared object
    EXPECT_FALSE(openLeft.expired());

    // The shared object lets go first, then the connection it was opened on. For each, the client
    // is cleared and the listener taken out of its registry before the command is expected to be
    // gone.
    board->setClient(nullptr);
    ShareObjectListenerManager::getInstance()->removeListener(QStringLiteral("ownBoard"));
    EXPECT_TRUE(openLeft.expired());
    // The client is cleared before close(), so closing does not call back into the command as
    // client.
    proxy->gatewayConnection()->setClient(nullptr);
    proxy->gatewayConnection()->close();
    ConnectionListenerManager::getInstance()->removeListener(QStringLiteral("ownFms"));
    EXPECT_TRUE(connectLeft.expired());
    // The locator is process-wide and would otherwise keep both services, and their names, for
    // later tests.
    ServiceLocator::getInstance()->removeService(QStringLiteral("ownFms"));
    ServiceLocator::getInstance()->removeService(QStringLiteral("ownBoard"));
}

// The delegate hands the service's status events to the result side and its security errors
// to the fault side, each listener registered once however often the connection starts.
TEST(NetConnectionDelegateTest, StatusGoesToTheResultAndSecurityErrorsToTheFault)
{
    auto service = std::make_shared<RemoteObjectFMS>();
    ServiceLocator::getInstance()->registerService(QStringLiteral("delegateTest"), service);
    QStringList seen;
    // Each callback puts its own prefix before the value, so an event delivered to the wrong side
    // shows in the text.
    NetConnectionDelegate delegate([&](const Value &v) { seen << "result:" + v.toString(); },
                                   [&](const Value &v) { seen << "fault:" + v.toString(); }, nullptr);
    const ConnectFMSEvent request(ConnectFMSEvent::CONNECT_FMS_EVENT, QStringLiteral("delegateTest"), Value::null(),
                                  QStringLiteral("rtmp://127.0.0.1:1/none"));
    // Started twice on purpose: a second registration would make each event below appear twice in
    // seen.
    delegate.connectStart(request);
    delegate.connectStart(request);
    // The events are dispatched on the service by hand, so the result does not depend on the
    // network. The payload of the event, not the event itself, reaches the callback.
    service->dispatchEvent(std::make_shared<platform::events::Event>(RemoteObjectFMS::NET_STATUS, Value("status")));
    service->dispatchEvent(std::make_shared<platform::events::Event>(RemoteObjectFMS::SECURITY_ERROR, Value("refused")));
    EXPECT_EQ(seen, (QStringList{"result:status", "fault:refused"}));
    // The connection may be absent, so it is checked before being closed.
    if (delegate.netConnection)
        delegate.netConnection->close();
}
