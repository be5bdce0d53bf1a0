#pragma once

#include "serverlib/RtmpTestServer.h"
#include "serverlib/StreamRelay.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/FakeClock.h"
#include "platform/media/MediaDevices.h"
#include "platform/net/NetConnection.h"
#include "platform/store/LocalStore.h"
#include "support/WaitUntil.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh room model on a fake clock, synthetic camera and microphone, and a scriptable media
// server with stream relay that `connect()` joins. Media itself runs on real time.
class VideoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::store::LocalStore::setDefaultFolder(m_dir.path());
        BaseModelLocator::destroyInstanceForTesting();
        QvliveModelLocator::destroyInstanceForTesting();
        model = QvliveModelLocator::getInstance();
        platform::media::MediaDevices::setSyntheticDevices({"Synthetic camera"}, {"Synthetic microphone"});
        model->setCurrentRoom(std::make_shared<Room>());
        self = makeUser("7", "Me");
        model->setCurrentUser(self);
        ASSERT_TRUE(server.listen());
        server.addExtension(&relay);
    }
    void TearDown() override
    {
        QvliveModelLocator::destroyInstanceForTesting();
        BaseModelLocator::destroyInstanceForTesting();
        platform::store::LocalStore::setDefaultFolder(QString());
        platform::media::MediaDevices::setBackend(platform::media::MediaDevices::Backend::System);
    }

    static qvlive::UserPtr makeUser(const QString &id, const QString &name, const QString &type = "isUser")
    {
        auto user = std::make_shared<User>();
        user->setId(id);
        user->setName(name);
        user->setUserType(type);
        user->setVideoID("12");
        return user;
    }

    qvlive::NetConnectionPtr connect()
    {
        auto connection = std::make_shared<platform::net::NetConnection>();
        connection->connect(server.rtmpUrl("room"));
        EXPECT_TRUE(testsupport::waitUntil([&] { return connection->isConnected(); }, 10000));
        return connection;
    }

    platform::device::FakeClock clock;
    platform::device::ClockScope clockScope{&clock};
    QTemporaryDir m_dir;
    QvliveModelLocator *model = nullptr;
    qvlive::UserPtr self;
    serverlib::RtmpTestServer server;
    serverlib::StreamRelay relay;
};
