#pragma once

// A room model, the front controller and a scriptable media server on loopback: the setting of
// every test of the classroom's media-server link. Time runs on a fake clock, so reconnection
// timers fire only when a test advances it.

#include "support/WaitUntil.h"
#include "app/AppModelServices.h"
#include "control/QvliveController.h"
#include "event/ConnectEvent.h"
#include "serverlib/RtmpTestServer.h"
#include "serverlib/TestServerConnection.h"
#include "framework/RootViewStack.h"
#include "model/ModelNeighbours.h"
#include "framework/BaseModelLocator.h"
#include "model/QvliveModelLocator.h"
#include "platform/store/LocalStore.h"
#include "platform/device/FakeClock.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/NetConnection.h"
#include "rpc/ConnectCommand.h"
#include "rpc/ConnectionSupport.h"
#include "rpc/NetConnectionFactory.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

// The application paths the fixture's configuration gives the chat and video connections.
// A record as the server sends it: an untyped object with the given fields.
inline platform::Value wireRecord(std::initializer_list<std::pair<const char *, platform::Value>> fields)
{
    platform::Value value = platform::Value::object();
    for (const auto &[name, field] : fields)
        value.set(QString::fromLatin1(name), field);
    return value;
}

inline const QString kChat = QStringLiteral("/chat/room_42");
inline const QString kVideo = QStringLiteral("/video");

class ClassroomLinkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stores.isValid());
        platform::store::LocalStore::setDefaultFolder(stores.path());
        ASSERT_TRUE(server.listen());
        prepareRoom();
    }

    void TearDown() override
    {
        releaseRoom();
        platform::store::LocalStore::setDefaultFolder(QString());
    }

    // A fresh model with a room and a signed-in user, and a controller on the application's
    // dispatcher.
    void prepareRoom()
    {
        model = QvliveModelLocator::getInstance();
        QvliveModelLocator::setNetConnectionID(0);
        model->setRed5Method(QStringLiteral("onAs3EventListener"));
        model->setRtmptVideoType(QStringLiteral("1"));
        model->setHttpUrl(QStringLiteral("http://127.0.0.1/app"));
        model->setHttpServlet(QStringLiteral("http://127.0.0.1/servlet"));

        auto room = std::make_shared<Room>();
        room->setId(QStringLiteral("42"));
        room->setRtmptChat(server.rtmpUrl(QStringLiteral("chat")));
        room->setRtmptVideo(server.rtmpUrl(QStringLiteral("video")));
        model->setCurrentRoom(room);
        auto user = std::make_shared<User>();
        user->setId(QStringLiteral("u1"));
        user->setAccount(QStringLiteral("ann"));
        user->setPassword(QStringLiteral("pw"));
        model->setCurrentUser(user);

        config = {{QStringLiteral("domain"), QStringLiteral("school.example")},
                  {QStringLiteral("name"), QStringLiteral("web1")}};
        services.install();
        ModelNeighbours::configLookup = [this](const QString &key) { return config.value(key); };
        ConnectionSupport::langLookup = [](const QString &key) { return QStringLiteral("text:") + key; };
        ConnectCommand::queueCountFetcher = [this](const QString &url, std::function<void(std::optional<QString>)> done) {
            queueRequests << url;
            done(queueReply);
        };
        RootViewStack::resetLastRequested();
        controller = std::make_unique<QvliveController>();
    }

    void releaseRoom()
    {
        controller.reset();
        NetConnectionFactory::resetForTesting();
        QvliveModelLocator::destroyInstanceForTesting();
        // The room view's whiteboards made the pen-settings instance.
        BaseModelLocator::destroyInstanceForTesting();
        ModelNeighbours::reset();
        ConnectionSupport::langLookup = {};
    }

    static bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000)
    {
        return testsupport::waitUntil(done, timeoutMs);
    }

    static void dispatch(const QString &type)
    {
        platform::events::EventDispatcher::instance().dispatchEvent(std::make_shared<ConnectEvent>(type));
    }

    // The server connections whose address contains `app`, in the order they came.
    QList<serverlib::TestServerConnection *> connectionsTo(const QString &app) const
    {
        QList<serverlib::TestServerConnection *> found;
        for (auto *c : server.connections())
            if (c->connectCommand().commandObject.get(QStringLiteral("tcUrl")).toString().contains(app))
                found << c;
        return found;
    }

    // Accepts every connect except those whose address contains one of `rejected`, which are
    // refused with the given application value.
    void rejectApps(const QStringList &rejected, const platform::Value &application)
    {
        server.setConnectPolicy([rejected, application](serverlib::TestServerConnection &, const platform::rtmp::Command &c) {
            serverlib::RtmpTestServer::ConnectReply reply;
            const QString url = c.commandObject.get(QStringLiteral("tcUrl")).toString();
            for (const QString &app : rejected)
                if (url.contains(app)) {
                    reply.decision = serverlib::RtmpTestServer::ConnectDecision::Reject;
                    reply.application = application;
                }
            return reply;
        });
    }

    QTemporaryDir stores;
    platform::device::FakeClock clock;
    platform::device::ClockScope clockScope{&clock};
    serverlib::RtmpTestServer server;
    QvliveModelLocator *model = nullptr;
    std::unique_ptr<QvliveController> controller;
    QHash<QString, QString> config;
    AppModelServices services;
    std::optional<QString> queueReply = QStringLiteral("0|0");
    QStringList queueRequests;
};
