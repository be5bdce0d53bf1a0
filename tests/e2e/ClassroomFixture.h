#pragma once

// The development server in-process with the classroom client's room logic (model, front
// controller, commands) as one real participant, and scripted participants beside it. Time runs
// on a fake clock that the waits move along with real time, so timers (reconnection, tunnel
// polling) run as they would, and a test can jump ahead.

#include "EventRecord.h"
#include "ScriptedPeer.h"
#include "ManagementRelay.h"

#include "DevServer.h"
#include "DevWebApplication.h"
#include "RoomApplication.h"
#include "control/QvliveController.h"
#include "framework/RootViewStack.h"
#include "model/ModelNeighbours.h"
#include "framework/BaseModelLocator.h"
#include "model/QvliveModelLocator.h"
#include "model/WebReply.h"
#include "platform/device/FakeClock.h"
#include "platform/events/EventDispatcher.h"
#include "platform/http/HttpClient.h"
#include "platform/store/LocalStore.h"
#include "rpc/ConnectionSupport.h"
#include "rpc/NetConnectionFactory.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>

class ClassroomFixture : public ::testing::Test
{
protected:
    static constexpr int kRoomView = 3;
    static constexpr int kConnectErrorView = 5;

    void startServer(bool tunnel = false)
    {
        ASSERT_TRUE(stores.isValid());
        platform::store::LocalStore::setDefaultFolder(stores.path());
        QString error;
        ASSERT_TRUE(server.loadDirectory(testsupport::assetsDir() + QStringLiteral("/devserver.json"), &error)) << qPrintable(error);
        server.setTunnel(tunnel);
        server.setRelayAsSent(relay == ManagementRelay::AsSent);
        ASSERT_TRUE(server.start(0, 0, &error)) << qPrintable(error);
        prepareClient();
    }

    void SetUp() override { startServer(); }

    void TearDown() override
    {
        controller.reset();
        NetConnectionFactory::resetForTesting();
        QvliveModelLocator::destroyInstanceForTesting();
        // The room view's whiteboards made the pen-settings instance.
        BaseModelLocator::destroyInstanceForTesting();
        ModelNeighbours::reset();
        ConnectionSupport::langLookup = {};
        platform::store::LocalStore::setDefaultFolder(QString());
    }

    // The client as the server's configuration file sets it up.
    void prepareClient()
    {
        const QByteArray xml = server.web().webConfig();
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(xml.constData(), size_t(xml.size())));
        for (pugi::xml_node node : document.document_element().children())
            config.insert(QString::fromUtf8(node.name()), QString::fromUtf8(node.text().get()));
        ModelNeighbours::configLookup = [this](const QString &key) { return config.value(key); };
        ConnectionSupport::langLookup = [](const QString &key) { return QStringLiteral("text:") + key; };
        model = QvliveModelLocator::getInstance();
        QvliveModelLocator::setNetConnectionID(0);
        model->setRed5Method(QStringLiteral("onAs3EventListener"));
        model->setRtmptVideoType(config.value(QStringLiteral("rtmptVideoType")));
        model->setHttpUrl(config.value(QStringLiteral("http_url")));
        model->setHttpServlet(config.value(QStringLiteral("http_servlet")));
        RootViewStack::resetLastRequested();
        controller = std::make_unique<QvliveController>();
    }

    // Room entry as the client makes it: room information, login, the room password when the
    // room has one, then the media-server connections.
    bool enter(const QString &roomId, const QString &account, const QString &password,
               const QString &roomPassword = QString())
    {
        QNetworkAccessManager &http = *platform::http::HttpClient::instance().manager();
        QUrlQuery info;
        info.addQueryItem(QStringLiteral("action"), QStringLiteral("roomInfo"));
        info.addQueryItem(QStringLiteral("roomID"), roomId);
        const WebReply roomReply(QString::fromUtf8(httpExchange(http, server.webUrl(), info, false)));
        if (!roomReply.succeeded())
            return false;
        model->setCurrentRoom(Room::parseObject(FieldSource(roomReply.element("room"))));
        model->setRoomID(roomId);
        QUrlQuery login;
        login.addQueryItem(QStringLiteral("action"), QStringLiteral("login"));
        login.addQueryItem(QStringLiteral("roomID"), roomId);
        login.addQueryItem(QStringLiteral("account"), account);
        login.addQueryItem(QStringLiteral("password"), password);
        const WebReply loginReply(QString::fromUtf8(httpExchange(http, server.webUrl(), login, true)));
        if (!loginReply.succeeded())
            return false;
        model->initializeUser(loginReply.element("user"));
        if (!roomPassword.isEmpty()) {
            QUrlQuery check;
            check.addQueryItem(QStringLiteral("action"), QStringLiteral("checkRoomPassword"));
            check.addQueryItem(QStringLiteral("roomID"), roomId);
            check.addQueryItem(QStringLiteral("roomPassword"), roomPassword);
            if (!WebReply(QString::fromUtf8(httpExchange(http, server.webUrl(), check, true))).succeeded())
                return false;
        }
        model->setReconnectFlag(true);
        model->connectVideo(true, QString());
        return true;
    }

    // Runs the event loop until `done` holds, moving the client's clock along with real time
    // (never faster: a loaded machine must not see time-outs that real time would not bring).
    bool pump(const std::function<bool()> &done, int timeoutMs = 10000)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        qint64 moved = 0;
        while (!done() && elapsed.elapsed() < timeoutMs) {
            testsupport::runEventsUntilNextEvent(20);
            const qint64 now = elapsed.elapsed();
            clock.advance(now - moved);
            moved = now;
        }
        return done();
    }

    // A classroom event record as a client sends it: its type and the given fields.
    static platform::Value eventRecord(const char *type,
                                       std::initializer_list<std::pair<const char *, platform::Value>> fields)
    {
        return e2e::eventRecord(type, fields);
    }

    bool inRoom() const { return model->chatConnectOK() && model->loadRoomDataFlag(); }

    // The ids of the client's user list.
    QStringList listedIds() const
    {
        QStringList ids;
        for (const platform::Value &entry : model->userList()->items())
            ids << entry.get(QStringLiteral("id")).toString();
        return ids;
    }
    QStringList listedClients(const QString &id) const
    {
        QStringList clients;
        for (const platform::Value &entry : model->userList()->items())
            if (entry.get(QStringLiteral("id")).toString() == id)
                clients << entry.get(QStringLiteral("clientID")).toString();
        return clients;
    }

    std::unique_ptr<ScriptedPeer> peer(const QString &roomId, const QString &account, const QString &password,
                                       const QString &roomPassword = QString())
    {
        auto scripted = std::make_unique<ScriptedPeer>(server.webUrl());
        EXPECT_TRUE(scripted->signIn(roomId, account, password, roomPassword)) << qPrintable(account);
        return scripted;
    }
    // A peer signed in and in the room.
    std::unique_ptr<ScriptedPeer> joinedPeer(const QString &roomId, const QString &account, const QString &password)
    {
        auto scripted = peer(roomId, account, password);
        scripted->join(server.mediaAddress());
        EXPECT_TRUE(pump([&] { return !scripted->receivedOf(QStringLiteral("loadRoomDataEvent")).isEmpty(); }))
            << qPrintable(account) << " status " << qPrintable(scripted->lastStatus());
        return scripted;
    }
    // A media connection of a peer's own, as the client opens one for its streams (owned by the
    // peer; connected once the pump sees isConnected()).
    platform::net::NetConnection *mediaConnection(ScriptedPeer &who)
    {
        auto *connection = new platform::net::NetConnection(&who);
        connection->connect(server.mediaAddress(),
                            {who.userRecord(), platform::Value::object().set(QStringLiteral("streamPrefix"), server.streamPrefix())});
        return connection;
    }

    // How the server relays management events (InBothRelays sets it).
    ManagementRelay relay = ManagementRelay::Stamped;
    QTemporaryDir stores;
    platform::device::FakeClock clock;
    platform::device::ClockScope clockScope{&clock};
    devserver::DevServer server{testsupport::assetsDir()};
    QHash<QString, QString> config;
    QvliveModelLocator *model = nullptr;
    std::unique_ptr<QvliveController> controller;
    QObject context;    // receiver of the tests' signal hook-ups
};
