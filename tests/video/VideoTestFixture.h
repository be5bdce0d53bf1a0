#pragma once

#include "serverlib/RtmpTestServer.h"
#include "serverlib/StreamRelay.h"
#include "platform/media/MediaDevices.h"
#include "platform/net/NetConnection.h"
#include "skins/AppStyleSheet.h"
#include "support/ModelFixture.h"
#include "support/WaitUntil.h"
#include "video/CameraVideo.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QApplication>

#include <gtest/gtest.h>

// The application's style sheet, ModelTest's fresh room model, synthetic camera and microphone, and a scriptable media
// server with stream relay that `connect()` joins. Media itself runs on real time.
class VideoTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // The views dress as in the program, so that their pictures look like it.
        AppStyleSheet::registerOnce(*qApp);
        ModelTest::SetUp();
        platform::media::MediaDevices::setSyntheticDevices({"Synthetic camera"}, {"Synthetic microphone"});
        model->setCurrentRoom(std::make_shared<Room>());
        self = makeUser("7", "Me");
        model->setCurrentUser(self);
        ASSERT_TRUE(server.listen());
        server.addExtension(&relay);
    }
    void TearDown() override
    {
        ModelTest::TearDown();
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

    // Publishes `user`'s camera and microphone through `publisher` (as that user's own client
    // would) and waits until the server has the stream; the signed-in user is `self` again after.
    void publishAs(CameraVideo &publisher, const qvlive::UserPtr &user)
    {
        model->setWebName("web");
        publisher.setUser(user);
        model->setCurrentUser(user);
        publisher.setNetConnection(connect());
        publisher.publishStream();
        const QString name = "web" + user->id() + "_" + user->videoID();
        ASSERT_TRUE(testsupport::waitUntil([&] { return relay.isPublished(name); }, 10000));
        model->setCurrentUser(self);
    }

    qvlive::UserPtr self;
    serverlib::RtmpTestServer server;
    serverlib::StreamRelay relay;
};
