// "No videos" over departures and a restart: a participant the ban paused who is away (dropped,
// frozen until her connection ended, or not yet back after a restart) when it is lifted finds
// her camera resumed on her return, as those in the room do; one away while it starts is paused
// on her return; and the server that comes back after a restart still holds the ban and whom it
// paused.
#include "EventRecord.h"
#include "ScriptedPeer.h"
#include "StateFolderServer.h"

#include "DevServer.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using platform::Value;

namespace {

const QString kBanRoom = QStringLiteral("1001");
const QString kCameraFlag = QStringLiteral("publishVideoFlag");

Value cameraBan(double limit)
{
    return e2e::eventRecord("limitAllVideoEvent", {{"userID", "1"}, {"operatorType", "isServer"}, {"limit", limit}});
}

// The camera flags a peer heard announced for an account, in order.
QList<double> cameraFlagsHeard(const ScriptedPeer &peer, const QString &account)
{
    QList<double> flags;
    for (const Value &notice : peer.receivedOf(QStringLiteral("publishVideoEvent")))
        if (notice.get(QStringLiteral("user")).get(QStringLiteral("account")).stringOr() == account)
            flags.append(notice.get(QStringLiteral("user")).get(kCameraFlag).toNumber());
    return flags;
}

// The flag the presenter's last word on the account says: the last arrival or switch.
double cameraFlagShown(const ScriptedPeer &teacher, const QString &account)
{
    double flag = -1;
    for (const Value &record : teacher.received()) {
        const QString type = record.get(QStringLiteral("red5Type")).stringOr();
        const Value user = record.get(QStringLiteral("user"));
        if ((type == QLatin1String("onlineNotifyEvent") || type == QLatin1String("publishVideoEvent"))
            && user.get(QStringLiteral("account")).stringOr() == account)
            flag = user.get(kCameraFlag).toNumber();
    }
    return flag;
}

class DeviceBanReturn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = e2e::serverOn(folder.path());
        for (const auto &[account, password] : {std::pair{"teacher", "teacher-pass"}, {"alice", "alice-pass"}, {"carol", "carol-pass"}}) {
            auto peer = std::make_unique<ScriptedPeer>(server->webUrl());
            ASSERT_TRUE(peer->signIn(kBanRoom, QString::fromLatin1(account), QString::fromLatin1(password)));
            peers.insert(QString::fromLatin1(account), peer.get());
            owned.push_back(std::move(peer));
        }
        for (const QString &account : {QStringLiteral("teacher"), QStringLiteral("alice"), QStringLiteral("carol")})
            ASSERT_TRUE(join(account).isObject()) << qPrintable(account);
    }

    ScriptedPeer &peer(const QString &account) { return *peers.value(account); }

    // Her client comes back over a new connection, offering the camera flag it shows; the room
    // data of the return.
    Value join(const QString &account)
    {
        ScriptedPeer &who = peer(account);
        const qsizetype before = who.receivedOf(QStringLiteral("loadRoomDataEvent")).size();
        who.join(server->mediaAddress());
        testsupport::waitUntil([&] { return who.receivedOf(QStringLiteral("loadRoomDataEvent")).size() > before; }, 10000);
        const QList<Value> data = who.receivedOf(QStringLiteral("loadRoomDataEvent"));
        if (data.size() <= before)
            return Value();
        who.setUserField(kCameraFlag, data.last().get(QStringLiteral("user")).get(kCameraFlag));
        return data.last();
    }
    Value comeBack(const QString &account, double shownCamera)
    {
        peer(account).setUserField(kCameraFlag, shownCamera);
        return join(account);
    }
    bool drop(const QString &account)
    {
        const qsizetype left = leaves();
        return server->dropConnections(account) > 0 && testsupport::waitUntil([&] { return leaves() > left; });
    }
    qsizetype leaves() { return peer(QStringLiteral("teacher")).receivedOf(QStringLiteral("leaveNotifyEvent")).size(); }
    bool shown(const QString &account, double flag)
    {
        return testsupport::waitUntil([&] { return cameraFlagShown(peer(QStringLiteral("teacher")), account) == flag; });
    }
    void restart()
    {
        server.reset();
        ASSERT_TRUE(testsupport::waitUntil([&] {
            for (ScriptedPeer *each : std::as_const(peers))
                if (each->lastStatus() != QLatin1String("NetConnection.Connect.Closed"))
                    return false;
            return true;
        }));
        server = e2e::serverOn(folder.path());
    }

    QTemporaryDir folder;
    std::unique_ptr<devserver::DevServer> server;
    std::vector<std::unique_ptr<ScriptedPeer>> owned;
    QHash<QString, ScriptedPeer *> peers;
};

} // namespace

TEST_F(DeviceBanReturn, ALiftWhileSheIsAwayResumesHerOnHerReturn)
{
    const QString alice = QStringLiteral("alice");
    const QString carol = QStringLiteral("carol");
    ScriptedPeer &teacher = peer(QStringLiteral("teacher"));

    teacher.send(cameraBan(1));
    ASSERT_TRUE(shown(alice, 1) && shown(carol, 1));
    // Carol's connection drops; the lift comes while she is away.
    ASSERT_TRUE(drop(carol));
    teacher.send(cameraBan(0));
    ASSERT_TRUE(shown(alice, 0));
    // Her client still shows the pause: the server resumes her and tells her so.
    Value data = comeBack(carol, 1);
    ASSERT_TRUE(data.isObject());
    EXPECT_EQ(data.get(QStringLiteral("user")).get(kCameraFlag).toNumber(), 0);
    EXPECT_TRUE(shown(carol, 0));
    EXPECT_TRUE(testsupport::waitUntil([&] { return cameraFlagsHeard(peer(carol), carol).endsWith(0); }));

    // Both in the room at the next lift. Alice then switches her camera off herself: that stays
    // her choice over her return. Carol's connection ends before the resume reaches her (a
    // frozen client): she comes back resumed all the same.
    teacher.send(cameraBan(1));
    ASSERT_TRUE(shown(alice, 1) && shown(carol, 1));
    teacher.send(cameraBan(0));
    ASSERT_TRUE(shown(alice, 0) && shown(carol, 0));
    Value off = peer(alice).userRecord();
    off.set(kCameraFlag, 1);
    peer(alice).send(e2e::eventRecord("publishVideoEvent", {{"user", off}}));
    ASSERT_TRUE(shown(alice, 1));
    ASSERT_TRUE(drop(alice) && drop(carol));
    EXPECT_EQ(comeBack(alice, 1).get(QStringLiteral("user")).get(kCameraFlag).toNumber(), 1);
    EXPECT_EQ(comeBack(carol, 1).get(QStringLiteral("user")).get(kCameraFlag).toNumber(), 0);

    // Away while the ban starts: paused on her return, and resumed by its lift.
    ASSERT_TRUE(drop(carol));
    const qsizetype bans = teacher.receivedOf(QStringLiteral("limitAllVideoEvent")).size();
    teacher.send(cameraBan(1));
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.receivedOf(QStringLiteral("limitAllVideoEvent")).size() > bans; }));
    EXPECT_EQ(comeBack(carol, 0).get(QStringLiteral("user")).get(kCameraFlag).toNumber(), 1);
    EXPECT_TRUE(shown(carol, 1));
    EXPECT_TRUE(testsupport::waitUntil([&] { return cameraFlagsHeard(peer(carol), carol).endsWith(1); }));
    teacher.send(cameraBan(0));
    EXPECT_TRUE(shown(carol, 0));
}

TEST_F(DeviceBanReturn, TheBanAndWhomItPausedOutliveARestartAndItsLiftResumesThem)
{
    const QString alice = QStringLiteral("alice");
    const QString carol = QStringLiteral("carol");
    peer(QStringLiteral("teacher")).send(cameraBan(1));
    ASSERT_TRUE(shown(alice, 1) && shown(carol, 1));

    restart();
    Value data = join(QStringLiteral("teacher"));
    ASSERT_TRUE(data.isObject());
    EXPECT_EQ(data.get(QStringLiteral("room")).get(QStringLiteral("limitAllVideoFlag")).toNumber(), 1);
    // Alice comes back paused, as her client shows; a resume of hers is still refused.
    EXPECT_EQ(comeBack(alice, 1).get(QStringLiteral("user")).get(kCameraFlag).toNumber(), 1);
    Value resume = peer(alice).userRecord();
    resume.set(kCameraFlag, 0);
    const qsizetype heard = cameraFlagsHeard(peer(alice), alice).size();
    peer(alice).send(e2e::eventRecord("publishVideoEvent", {{"user", resume}}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return cameraFlagsHeard(peer(alice), alice).size() > heard; }));
    EXPECT_EQ(cameraFlagsHeard(peer(alice), alice).last(), 1);

    // Lifted before Carol is back: Alice resumes now, Carol on her return.
    peer(QStringLiteral("teacher")).send(cameraBan(0));
    EXPECT_TRUE(shown(alice, 0));
    EXPECT_EQ(comeBack(carol, 1).get(QStringLiteral("user")).get(kCameraFlag).toNumber(), 0);
    EXPECT_TRUE(shown(carol, 0));
}
