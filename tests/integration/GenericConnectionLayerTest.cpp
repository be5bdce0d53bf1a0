// The reusable layer end to end, through the base controller's two rows: a named remote-object
// service opened by a connect request, and a remote shared object opened on its connection.
#include "ClassroomLinkFixture.h"

#include "serverlib/SharedObjectHost.h"
#include "framework/ConnectFMSEvent.h"
#include "framework/ConnectSharedObjectDelegate.h"
#include "framework/ConnectSharedObjectEvent.h"
#include "framework/ConnectStatusEvent.h"
#include "framework/ConnectionListenerManager.h"
#include "framework/RemoteObjectFMS.h"
#include "framework/RemoteSharedObjectAMF0.h"
#include "framework/ServiceLocator.h"
#include "framework/ShareObjectListenerManager.h"

using platform::Value;
using platform::events::EventPtr;

TEST_F(ClassroomLinkFixture, GenericConnectionAndSharedObjectThroughTheController)
{
    serverlib::SharedObjectHost host;
    server.addExtension(&host);
    auto proxy = std::make_shared<RemoteObjectFMS>();
    auto board = std::make_shared<RemoteSharedObjectAMF0>();
    ServiceLocator::getInstance()->registerService(QStringLiteral("fms"), proxy);
    ServiceLocator::getInstance()->registerService(QStringLiteral("board"), board);

    Value user = Value::object();
    user.set(QStringLiteral("id"), QStringLiteral("u1"));
    platform::events::EventDispatcher::instance().dispatchEvent(std::make_shared<ConnectFMSEvent>(
        ConnectFMSEvent::CONNECT_FMS_EVENT, QStringLiteral("fms"), user, server.rtmpUrl(QStringLiteral("generic"))));
    const auto listener = ConnectionListenerManager::getInstance()->getListener(QStringLiteral("fms"));
    ASSERT_TRUE(listener);
    QStringList statuses;
    listener->addEventListenerFunction(
        [&](const EventPtr &e) { statuses << std::static_pointer_cast<ConnectStatusEvent>(e)->status; },
        [&](const EventPtr &e) { statuses << std::static_pointer_cast<ConnectStatusEvent>(e)->status; });
    ASSERT_TRUE(waitUntil([&] { return statuses.contains(QStringLiteral("success")); }));
    EXPECT_EQ(server.lastConnection()->connectCommand().arguments.value(0)["id"], Value("u1"));
    ASSERT_TRUE(listener->netConnection());
    EXPECT_TRUE(listener->netConnection()->isConnected());

    host.setSlot(QStringLiteral("wb_1"), QStringLiteral("page"), Value(3));
    platform::events::EventDispatcher::instance().dispatchEvent(std::make_shared<ConnectSharedObjectEvent>(
        ConnectSharedObjectEvent::CONNECTION_SHAREOBJECT_EVENT, QStringLiteral("board"), QStringLiteral("wb_1"),
        QStringLiteral("fms")));
    const auto boardListener = ShareObjectListenerManager::getInstance()->getListener(QStringLiteral("board"));
    ASSERT_TRUE(boardListener);
    QStringList notes;
    boardListener->addEventListenerFunction([&](const EventPtr &) { notes << "complete"; },
                                            [&](const EventPtr &) { notes << "change"; });
    ASSERT_TRUE(waitUntil([&] { return notes.contains(QStringLiteral("complete")); }));
    const auto delegate = boardListener->shareObjectDelegate;
    ASSERT_TRUE(delegate);
    // Slots travel in AMF0 here: numbers come back as doubles.
    EXPECT_EQ(delegate->getShareObject(QStringLiteral("page")).toNumber(), 3.0);
    ASSERT_EQ(delegate->getObjectList().size(), 1);
    EXPECT_EQ(delegate->getObjectList().first().toNumber(), 3.0);

    // A write of this client comes back as "success": a change notification.
    delegate->setShareObject(QStringLiteral("page"), Value(4));
    ASSERT_TRUE(waitUntil([&] { return notes.contains(QStringLiteral("change")); }));
    EXPECT_EQ(host.slotValues(QStringLiteral("wb_1"))["page"].toNumber(), 4.0);

    // Dropped by the server: a fault, and a new request 3,000 ms later.
    server.lastConnection()->drop();
    ASSERT_TRUE(waitUntil([&] { return statuses.contains(QStringLiteral("Closed")); }));
    const auto before = server.connections().size();
    clock.advance(3000);
    ASSERT_TRUE(waitUntil([&] { return server.connections().size() > before; }));

    // The command is its connection's client and keeps its listener, which keeps the
    // connection: closing and letting go of the client ends that loop before the clock goes.
    ASSERT_TRUE(waitUntil([&] { return proxy->gatewayConnection()->isConnected(); }));
    proxy->gatewayConnection()->setClient(nullptr);
    proxy->gatewayConnection()->close();
    ServiceLocator::getInstance()->removeService(QStringLiteral("fms"));
    ServiceLocator::getInstance()->removeService(QStringLiteral("board"));
    ConnectionListenerManager::getInstance()->removeListener(QStringLiteral("fms"));
    ShareObjectListenerManager::getInstance()->removeListener(QStringLiteral("board"));
}
