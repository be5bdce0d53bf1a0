// The shared player's own connection to the media server: it names itself with a playback
// record, and the development server lets such a connection in to play and nothing else; a
// camera stream played through it shows its pictures.
#include "ClassroomFixture.h"
#include "SyntheticCameraStream.h"

#include "platform/media/MediaFilePlayer.h"
#include "platform/net/NetConnection.h"
#include "serverlib/RtmpTestServer.h"
#include "serverlib/TestServerConnection.h"
#include "vo/PlaybackUser.h"

using platform::Value;
using platform::media::MediaElement;
using platform::media::MediaFilePlayer;

namespace {

// Takes the three fields apart so that a case can let one of them disagree with the others. The
// record carries nothing else, so a connection accepted with it shows that the server asks for no
// status, password or clientID.
Value playbackRecord(const QString &id, const QString &account, const QString &name)
{
    return Value::object()
        .set(QStringLiteral("id"), id)
        .set(QStringLiteral("account"), account)
        .set(QStringLiteral("name"), name);
}

} // namespace

class PlaybackConnectServerTest : public ClassroomFixture
{
protected:
    // Call this before the player gets its element: a connection accepted earlier would be missing
    // from the list, and the counts taken from it would be wrong.
    void watchAccepted()
    {
        QObject::connect(server.media(), &serverlib::RtmpTestServer::clientAccepted, &context,
                         [this](serverlib::TestServerConnection *connection) {
                             // value(0) gives a default Value when the client sent no arguments,
                             // so an accepted connection without a record would still lengthen the
                             // list.
                             accepted << connection->connectCommand().arguments.value(0);
                         });
    }

    // The connect records of the connections the media server let in.
    QList<Value> accepted;
};

TEST_F(PlaybackConnectServerTest, ThePlayerNamesItselfWithAFreshPlaybackRecordAndIsLetIn)
{
    watchAccepted();
    MediaFilePlayer player;
    int made = 0;
    // The callback builds its record when it is called, and the counter shows whether the player
    // asks again for each connection or reuses its first answer.
    player.setConnectArguments([&made] {
        ++made;
        return QList<Value>{PlaybackUser::forConnectAttempt()->connectArgument()};
    });
    const MediaElement stream{MediaElement::Kind::Video, server.mediaAddress() + QStringLiteral("lecture"), true, true};
    // Setting the same element again has to open a second connection. Waiting for each one to be
    // accepted keeps the second request from overtaking the first.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        player.setMediaElement(stream);
        ASSERT_TRUE(pump([&] { return accepted.size() == attempt; })) << attempt;
    }
    EXPECT_EQ(made, 2);
    const QList<Value> records = accepted;
    for (const Value &record : records) {
        const QString id = record.get(QStringLiteral("id")).stringOr();
        EXPECT_TRUE(id.startsWith(QLatin1String("osmf"))) << qPrintable(record.debugString());
        EXPECT_EQ(record.get(QStringLiteral("account")).stringOr(), id);
        EXPECT_EQ(record.get(QStringLiteral("name")).stringOr(), id);
        EXPECT_EQ(record.get(QStringLiteral("status")).numberOr(0), 10);
        EXPECT_TRUE(record.get(QStringLiteral("password")).isNull());
        // With "-" as the fallback, a record that lacks a clientID fails here: the field has to be
        // present and empty.
        EXPECT_EQ(record.get(QStringLiteral("clientID")).stringOr(QStringLiteral("-")), QString());
    }
    // Both attempts came from the same player, so equal ids would mean that a record had been kept
    // and sent twice.
    EXPECT_NE(records[0].get(QStringLiteral("id")).stringOr(), records[1].get(QStringLiteral("id")).stringOr());
    player.setMediaElement(std::nullopt);
}

TEST_F(PlaybackConnectServerTest, APlayerThatNamesNobodyIsRefused)
{
    watchAccepted();
    MediaFilePlayer player;
    QString error;
    QObject::connect(&player, &MediaFilePlayer::mediaError, &context, [&error](const QString &detail) { error = detail; });
    // No connect arguments were set on this player, so its connection carries no playback record.
    player.setMediaElement(MediaElement{MediaElement::Kind::Video, server.mediaAddress() + QStringLiteral("lecture"), true, true});
    ASSERT_TRUE(pump([&] { return !error.isEmpty(); }, 20000));
    // The error alone could also come from a stream that fails to play; the empty list shows that
    // the connection itself was not let in.
    EXPECT_TRUE(accepted.isEmpty());
    EXPECT_EQ(player.state(), QStringLiteral("playbackError"));
}

TEST_F(PlaybackConnectServerTest, OnlyAWellFormedPlaybackRecordOpensAPlayConnection)
{
    // The accepted form is "osmf" followed by a number, the same in id, account and name. The
    // refused rows each break one condition: one field differs, the number or the prefix is
    // missing from all three alike, or a valid record asks for a room's application instead of the
    // plain one.
    const QString playback = QStringLiteral("osmf0.25");
    const struct {
        const char *what;
        Value record;
        const char *app;
        bool accepted;
    } cases[] = {
        {"a playback record", playbackRecord(playback, playback, playback), "qvlive", true},
        {"no record", Value(), "qvlive", false},
        {"another account", playbackRecord(playback, QStringLiteral("alice"), playback), "qvlive", false},
        {"another name", playbackRecord(playback, playback, QStringLiteral("Alice")), "qvlive", false},
        {"no number", playbackRecord(QStringLiteral("osmf"), QStringLiteral("osmf"), QStringLiteral("osmf")), "qvlive", false},
        {"not osmf", playbackRecord(QStringLiteral("0.25"), QStringLiteral("0.25"), QStringLiteral("0.25")), "qvlive", false},
        {"a room's chat", playbackRecord(playback, playback, playback), "qvlive/room_1001", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform::net::NetConnection connection;
        QString status;
        QObject::connect(&connection, &platform::net::NetConnection::netStatus, &context, [&status](const Value &info) {
            // Keeps the first status only, so that a later one, such as the closing of a refused
            // connection, cannot replace the answer being tested.
            if (status.isEmpty())
                status = info.get(QStringLiteral("code")).stringOr();
        });
        const QString url = QStringLiteral("rtmp://127.0.0.1:%1/%2").arg(server.mediaPort()).arg(QString::fromLatin1(c.app));
        // An undefined record becomes an empty argument list, not a list holding one undefined
        // value, so the "no record" case really sends nothing.
        connection.connect(url, c.record.isUndefined() ? QList<Value>{} : QList<Value>{c.record});
        ASSERT_TRUE(pump([&] { return !status.isEmpty(); }));
        // Comparing the exact code keeps a connection that failed for some other reason from
        // passing as a refusal.
        EXPECT_EQ(status, c.accepted ? QStringLiteral("NetConnection.Connect.Success")
                                     : QStringLiteral("NetConnection.Connect.Rejected"));
        connection.close();
    }
}

// A participant's camera stream (the synthetic camera's colour bars, H.264) played as a live
// stream by the player's own connection: its pictures arrive, fitted to the element's box.
TEST_F(PlaybackConnectServerTest, ALiveCameraStreamShowsItsPictures)
{
    auto alice = joinedPeer(QStringLiteral("1001"), QStringLiteral("alice"), QStringLiteral("alice-pass"));
    const Value me = alice->receivedOf(QStringLiteral("loadRoomDataEvent")).value(0).get(QStringLiteral("user"));
    // The published name is the server's prefix, the user's id, an underscore and her videoID,
    // both taken from the room's own record of her. The player's address below must end in this
    // same name to reach her stream.
    const QString name = server.streamPrefix() + me.get(QStringLiteral("id")).stringOr() + QLatin1Char('_')
                         + me.get(QStringLiteral("videoID")).stringOr();
    SyntheticCameraStream camera(alice->chat(), name, 320, 240, 15);
    ASSERT_TRUE(camera.started());

    MediaFilePlayer player;
    player.setConnectArguments([] { return QList<Value>{PlaybackUser::forConnectAttempt()->connectArgument()}; });
    int pictures = 0;
    QObject::connect(&player, &MediaFilePlayer::pictureChanged, &context, [&pictures](const QImage &picture) {
        // A null picture is not counted, so the wait below ends only after ten real ones.
        pictures += picture.isNull() ? 0 : 1;
    });
    player.setMediaElement(MediaElement{MediaElement::Kind::Video, server.mediaAddress() + name, true, true, 160, 160});
    EXPECT_TRUE(pump([&] { return pictures >= 10; }, 30000)) << pictures << " " << qPrintable(player.state());
    // The 320x240 picture is fitted into the 160x160 box with its proportions kept: the width
    // allows a factor of 0.5, the height about 0.67, and the smaller one gives 160x120.
    EXPECT_EQ(player.picture().size(), QSize(160, 120));
    EXPECT_EQ(player.state(), QStringLiteral("playing"));
    player.setMediaElement(std::nullopt);
}
