#include "serverlib/RtmpTestServer.h"
#include "serverlib/ServerLink.h"
#include "fixtures/SignalWait.h"
#include "serverlib/StreamRelay.h"
#include "serverlib/TestServerConnection.h"
#include "platform/device/FakeClock.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using serverlib::RtmpTestServer;
using serverlib::StreamRelay;
using fixtures::waitFor;
using platform::Value;
using platform::amf::ObjectEncoding;
using namespace platform::net;

namespace {

const QString kStream = QStringLiteral("room7_12_1");

const QByteArray kAvcHeader = QByteArray::fromHex("1700000000016400");
const QByteArray kAvcKeyFrame = QByteArray::fromHex("1701000021aabbcc");
const QByteArray kAvcFrame = QByteArray::fromHex("2701000021aabbcc");
const QByteArray kAvcEndOfSequence = QByteArray::fromHex("1702000000");
const QByteArray kSpeexFrame = QByteArray::fromHex("b2112233");

struct Media
{
    quint32 timestamp;
    QByteArray payload;
    bool operator==(const Media &) const = default;
};

void PrintTo(const Media &media, std::ostream *out)
{
    *out << media.timestamp << ':' << media.payload.toHex().constData();
}

// One side of a stream: its connection, the stream and everything the stream reported.
struct Peer
{
    Peer(RtmpTestServer &server, ObjectEncoding encoding, bool tunnel = false)
    {
        connection.setObjectEncoding(encoding);
        connection.connect(tunnel ? server.rtmptUrl("classroom/room_7") : server.rtmpUrl("classroom/room_7"));
        connected = waitFor(&connection, &NetConnection::netStatus, [&] { return connection.isConnected(); });
        stream = std::make_unique<NetStream>(&connection);
        auto handlers = std::make_shared<FunctionClient>();
        handlers->on("onMetaData", [this](const QList<Value> &args) {
            metaData.append(args.value(0));
            return Value();
        });
        stream->setClient(handlers);
        QObject::connect(stream.get(), &NetStream::netStatus, [this](const Value &info) { codes.append(info["code"].toString()); });
        QObject::connect(stream.get(), &NetStream::audioReceived, [this](quint32 t, const QByteArray &p) { audio.append({t, p}); });
        QObject::connect(stream.get(), &NetStream::videoReceived, [this](quint32 t, const QByteArray &p) { video.append({t, p}); });
    }
    bool waitForCode(const QString &code)
    {
        return waitFor(stream.get(), &NetStream::netStatus, [&] { return codes.contains(code); });
    }
    bool waitForMedia(qsizetype audioCount, qsizetype videoCount)
    {
        return waitFor(stream.get(), &NetStream::audioReceived, [&] { return audio.size() >= audioCount; })
            && waitFor(stream.get(), &NetStream::videoReceived, [&] { return video.size() >= videoCount; });
    }
    // Publishes these pictures (and sound at the last one's time) and waits until the server has them.
    bool sendPictures(RtmpTestServer &server, const QList<Media> &pictures, bool sound = false)
    {
        for (const Media &picture : pictures)
            stream->sendVideo(picture.timestamp, picture.payload);
        if (sound)
            stream->sendAudio(pictures.last().timestamp, kSpeexFrame);
        return serverCaughtUp(server);
    }
    // Once the server has seen a call sent now, it has handled everything sent before it.
    bool serverCaughtUp(RtmpTestServer &server)
    {
        bool seen = false;
        const auto watch = QObject::connect(&server, &RtmpTestServer::callReceived,
                                            [&](auto *, const serverlib::ServerCall &call) { seen = seen || call.name == "marker"; });
        connection.call("marker", Responder());
        const bool ok = waitFor(&server, &RtmpTestServer::callReceived, [&] { return seen; });
        QObject::disconnect(watch);
        return ok;
    }

    NetConnection connection;
    bool connected = false;
    std::unique_ptr<NetStream> stream;
    QStringList codes;
    QList<Value> metaData;
    QList<Media> audio;
    QList<Media> video;
};

Value levelRecord(int level)
{
    Value v = Value::object();
    v.set("hasCamera", true);
    v.set("hasMic", true);
    v.set("micActivityLevel", double(level));
    return v;
}

class NetStreamTest : public ::testing::TestWithParam<ObjectEncoding>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.addExtension(&relay);
    }
    // The server holds back the stream's pictures while `hold` is true, as a room does while it
    // lists the publisher's camera as off.
    void holdPicturesWhile(const bool &hold)
    {
        relay.setMediaPolicy([&hold](const auto &, const QString &, bool video) { return !(video && hold); });
    }
    RtmpTestServer server;
    StreamRelay relay;
};

} // namespace

TEST_P(NetStreamTest, PublishedStreamReachesALatePlayerWithDataFrameAndMedia)
{
    platform::device::FakeClock clock;
    platform::device::ClockScope scope(&clock);
    Peer publisher(server, GetParam());
    ASSERT_TRUE(publisher.connected);
    EXPECT_FALSE(publisher.stream->sendAudio(0, kSpeexFrame));     // not publishing yet
    publisher.stream->publish(kStream);                             // sent once the stream id comes
    ASSERT_TRUE(publisher.waitForCode("NetStream.Publish.Start"));
    EXPECT_TRUE(publisher.stream->isPublishing());
    ASSERT_TRUE(publisher.stream->send("@setDataFrame", "onMetaData", levelRecord(17)));
    ASSERT_TRUE(publisher.stream->sendVideo(0, kAvcHeader));

    Peer player(server, GetParam());
    player.stream->setBufferTime(1.5);
    player.stream->play(kStream);
    ASSERT_TRUE(player.waitForCode("NetStream.Play.Start"));
    EXPECT_EQ(player.codes, (QStringList{"NetStream.Play.Reset", "NetStream.Play.Start"}));
    ASSERT_TRUE(waitFor(player.stream.get(), &NetStream::videoReceived, [&] { return !player.video.isEmpty(); }));
    // The late player got the kept data frame as the call it names, and the codec header.
    ASSERT_EQ(player.metaData.size(), 1);
    EXPECT_EQ(player.metaData.first(), levelRecord(17));
    EXPECT_EQ(player.video.first(), (Media{0, kAvcHeader}));
    EXPECT_EQ(relay.bufferLengthMs(server.connections().last(), player.stream->streamId()), 1500);

    for (quint32 t = 40; t <= 200; t += 40) {
        publisher.stream->sendVideo(t, t == 40 ? kAvcKeyFrame : kAvcFrame);
        publisher.stream->sendAudio(t, kSpeexFrame);
    }
    publisher.stream->send("@setDataFrame", "onMetaData", levelRecord(30));
    ASSERT_TRUE(player.waitForMedia(5, 6));
    ASSERT_TRUE(waitFor(player.stream.get(), &NetStream::dataReceived, [&] { return player.metaData.size() == 2; }));
    EXPECT_EQ(player.metaData.last(), levelRecord(30));
    EXPECT_EQ(player.audio.first(), (Media{40, kSpeexFrame}));
    EXPECT_EQ(player.video.last(), (Media{200, kAvcFrame}));

    // Statistics count the last second (the clock stands still, so everything so far).
    const NetStream::Info info = player.stream->info();
    EXPECT_EQ(info.audioBytesPerSecond, 5 * kSpeexFrame.size());
    EXPECT_EQ(info.videoBytesPerSecond, kAvcHeader.size() + 5 * kAvcFrame.size());
    EXPECT_EQ(info.currentFps, 6);
    EXPECT_EQ(info.metaData, levelRecord(30));
    // The publisher counts what it sent.
    EXPECT_EQ(publisher.stream->info().currentFps, 6);
    EXPECT_EQ(publisher.stream->info().audioBytesPerSecond, 5 * kSpeexFrame.size());
    clock.advance(1000);
    EXPECT_EQ(player.stream->info().videoBytesPerSecond, 0);
    EXPECT_EQ(publisher.stream->info().currentFps, 0);
}

// An encoder started together with the publish gives its codec header before the server has
// answered for the message stream: the header waits and goes out after the publish, so that the
// server keeps it for late players and a player already waiting gets it.
TEST_P(NetStreamTest, MediaGivenWhileThePublishWaitsForItsStreamGoesOutAfterIt)
{
    Peer early(server, GetParam());
    early.stream->play(kStream);
    ASSERT_TRUE(early.waitForCode("NetStream.Play.Start"));
    Peer publisher(server, GetParam());
    publisher.stream->publish(kStream);
    ASSERT_EQ(publisher.stream->streamId(), 0u);
    EXPECT_TRUE(publisher.stream->sendVideo(0, kAvcHeader));
    EXPECT_TRUE(publisher.stream->sendVideo(0, kAvcFrame));
    ASSERT_TRUE(early.waitForMedia(0, 2));
    EXPECT_EQ(early.video, (QList<Media>{{0, kAvcHeader}, {0, kAvcFrame}}));

    Peer late(server, GetParam());
    late.stream->play(kStream);
    ASSERT_TRUE(late.waitForMedia(0, 1));
    EXPECT_EQ(late.video.first(), (Media{0, kAvcHeader}));
}

// A player that comes while the stream runs gets the codec header and the pictures since the
// newest key frame at the stream's present time (not at the time they were first sent, which
// would look like a jump back), so it shows the publisher's picture at once. Pictures the
// server held back are kept for nobody: a player that comes after them starts at the next key
// frame, as those before it refer to pictures it never got.
TEST_P(NetStreamTest, ALatePlayerStartsAtTheNewestKeyFrameKeptWithEverythingAtTheStreamsTime)
{
    bool hold = false;
    holdPicturesWhile(hold);
    Peer publisher(server, GetParam());
    publisher.stream->publish(kStream);
    ASSERT_TRUE(publisher.waitForCode("NetStream.Publish.Start"));
    const auto send = [&](const QList<Media> &pictures, bool sound = false) { return publisher.sendPictures(server, pictures, sound); };
    ASSERT_TRUE(send({{0, kAvcHeader}, {0, kAvcKeyFrame}, {50000, kAvcFrame}}, true));
    Peer player(server, GetParam());
    player.stream->play(kStream);
    ASSERT_TRUE(player.waitForMedia(0, 3));
    ASSERT_TRUE(send({{50040, kAvcFrame}}, true));
    ASSERT_TRUE(player.waitForMedia(1, 4));
    EXPECT_EQ(player.video, (QList<Media>{{50000, kAvcHeader}, {50000, kAvcKeyFrame}, {50000, kAvcFrame}, {50040, kAvcFrame}}));
    EXPECT_EQ(player.audio, QList<Media>{(Media{50040, kSpeexFrame})});

    hold = true;
    ASSERT_TRUE(send({{50080, kAvcKeyFrame}}));
    hold = false;
    ASSERT_TRUE(send({{50120, kAvcFrame}}));
    Peer late(server, GetParam());
    late.stream->play(kStream);
    ASSERT_TRUE(late.waitForMedia(0, 1));
    ASSERT_TRUE(send({{50160, kAvcFrame}, {50200, kAvcKeyFrame}}));
    ASSERT_TRUE(late.waitForMedia(0, 2));
    EXPECT_EQ(late.video, (QList<Media>{{50120, kAvcHeader}, {50200, kAvcKeyFrame}}));
}

// A camera that comes back may reach the server before the room's word that it is on (the two
// go on connections of their own): its codec header and first key frame are held back with
// the pictures. A player that started while the stream had no pictures has no header then;
// once the room lets the pictures through, it gets the kept header at the stream's present time
// and starts at the next key frame, instead of getting key frames it cannot decode for good.
TEST_P(NetStreamTest, PicturesLetThroughAfterAHoldComeWithTheHeaderThePlayersMissed)
{
    bool hold = true;
    holdPicturesWhile(hold);
    Peer publisher(server, GetParam());
    publisher.stream->publish(kStream);
    ASSERT_TRUE(publisher.waitForCode("NetStream.Publish.Start"));
    Peer player(server, GetParam());
    player.stream->play(kStream);
    ASSERT_TRUE(player.waitForCode("NetStream.Play.Start"));
    ASSERT_TRUE(player.serverCaughtUp(server));
    publisher.stream->sendAudio(1000, kSpeexFrame);
    ASSERT_TRUE(player.waitForMedia(1, 0));

    const auto send = [&](const QList<Media> &pictures) { return publisher.sendPictures(server, pictures); };
    ASSERT_TRUE(send({{1040, kAvcHeader}, {1040, kAvcKeyFrame}}));
    hold = false;
    ASSERT_TRUE(send({{1080, kAvcFrame}, {1120, kAvcKeyFrame}, {1160, kAvcFrame}}));
    EXPECT_TRUE(player.waitForMedia(1, 3));
    EXPECT_EQ(player.video, (QList<Media>{{1080, kAvcHeader}, {1120, kAvcKeyFrame}, {1160, kAvcFrame}}));
}

// A camera that leaves the stream ends it with an end of sequence, which players get as it is. A
// player that starts after it gets the codec header and no picture from before it (the last one
// the camera took before it was paused), and waits for the key frame the camera starts with when
// it comes back: what an end of sequence is followed by without one refers to pictures it never got.
TEST_P(NetStreamTest, APlayerThatStartsAfterAnEndOfSequenceGetsNoPictureFromBeforeIt)
{
    Peer publisher(server, GetParam());
    publisher.stream->publish(kStream);
    ASSERT_TRUE(publisher.waitForCode("NetStream.Publish.Start"));
    const auto send = [&](const QList<Media> &pictures) { return publisher.sendPictures(server, pictures); };
    ASSERT_TRUE(send({{0, kAvcHeader}, {0, kAvcKeyFrame}, {50000, kAvcFrame}}));
    Peer early(server, GetParam());
    early.stream->play(kStream);
    ASSERT_TRUE(early.waitForMedia(0, 3));
    ASSERT_TRUE(send({{50040, kAvcEndOfSequence}}));
    ASSERT_TRUE(early.waitForMedia(0, 4));
    EXPECT_EQ(early.video.last(), (Media{50040, kAvcEndOfSequence}));

    Peer late(server, GetParam());
    late.stream->play(kStream);
    ASSERT_TRUE(late.waitForMedia(0, 1));
    const QByteArray header = QByteArray::fromHex("1700000000016401");
    ASSERT_TRUE(send({{50060, kAvcEndOfSequence}, {50070, kAvcFrame}, {50080, header}, {50080, kAvcKeyFrame}}));
    ASSERT_TRUE(late.waitForMedia(0, 3));
    EXPECT_EQ(late.video, (QList<Media>{{50040, kAvcHeader}, {50080, header}, {50080, kAvcKeyFrame}}));
}

TEST_P(NetStreamTest, PlayerWaitingForAPublisherIsToldWhenItComesAndGoes)
{
    Peer player(server, GetParam());
    player.stream->play(kStream);
    ASSERT_TRUE(player.waitForCode("NetStream.Play.Start"));

    auto publisher = std::make_unique<Peer>(server, GetParam());
    publisher->stream->publish(kStream);
    ASSERT_TRUE(player.waitForCode("NetStream.Play.PublishNotify"));

    // A second publisher of the same name is refused.
    Peer rival(server, GetParam());
    rival.stream->publish(kStream);
    ASSERT_TRUE(rival.waitForCode("NetStream.Publish.BadName"));

    publisher->stream->close();
    ASSERT_TRUE(publisher->waitForCode("NetStream.Unpublish.Success"));
    ASSERT_TRUE(player.waitForCode("NetStream.Play.UnpublishNotify"));
    EXPECT_FALSE(relay.isPublished(kStream));
    EXPECT_FALSE(publisher->stream->sendVideo(0, kAvcFrame));

    // The same stream object publishes again; dropping it gives the stream back to the server.
    player.codes.clear();
    publisher->stream->publish(kStream);
    ASSERT_TRUE(player.waitForCode("NetStream.Play.PublishNotify") && relay.isPublished(kStream));
    player.codes.clear();
    publisher->stream.reset();
    ASSERT_TRUE(player.waitForCode("NetStream.Play.UnpublishNotify"));
}

TEST_P(NetStreamTest, ReceiveSwitchesStopAudioOrVideoAtTheServer)
{
    Peer publisher(server, GetParam());
    publisher.stream->publish(kStream);
    ASSERT_TRUE(publisher.waitForCode("NetStream.Publish.Start"));
    Peer player(server, GetParam());
    player.stream->play(kStream);
    player.stream->receiveVideo(false);
    ASSERT_TRUE(player.waitForCode("NetStream.Play.Start"));

    publisher.stream->sendVideo(10, kAvcFrame);
    publisher.stream->sendAudio(10, kSpeexFrame);
    ASSERT_TRUE(player.waitForMedia(1, 0));
    player.stream->receiveAudio(false);
    player.stream->receiveVideo(true);
    player.stream->receiveVideoFps(1);
    ASSERT_TRUE(player.serverCaughtUp(server));
    publisher.stream->sendAudio(20, kSpeexFrame);
    publisher.stream->sendVideo(20, kAvcFrame);
    ASSERT_TRUE(player.waitForMedia(1, 1));
    EXPECT_EQ(player.audio.size(), 1);
    EXPECT_EQ(player.video, QList<Media>{(Media{20, kAvcFrame})});
    ASSERT_EQ(relay.players().size(), 1);
    EXPECT_EQ(relay.players().first().videoFps, 1);
}

TEST_P(NetStreamTest, RecordedRequestForAMissingNameIsNotFound)
{
    Peer player(server, GetParam());
    player.stream->play("nobody", 0);
    ASSERT_TRUE(player.waitForCode("NetStream.Play.StreamNotFound"));
    EXPECT_TRUE(relay.players().isEmpty());
}

TEST_P(NetStreamTest, AggregateMessagesAreSplitIntoTimedMedia)
{
    Peer player(server, GetParam());
    player.stream->play(kStream);
    ASSERT_TRUE(player.waitForCode("NetStream.Play.Start"));
    // Two FLV tags stamped 1000 and 1040 inside an aggregate that plays at 5000.
    const auto tag = [](quint8 type, quint32 time, const QByteArray &body) {
        QByteArray out;
        out.append(char(type));
        out.append(char(body.size() >> 16)).append(char(body.size() >> 8)).append(char(body.size()));
        out.append(char(time >> 16)).append(char(time >> 8)).append(char(time)).append(char(time >> 24));
        out.append(QByteArray(3, '\0')).append(body);
        const int back = 11 + body.size();
        out.append(char(back >> 24)).append(char(back >> 16)).append(char(back >> 8)).append(char(back));
        return out;
    };
    platform::rtmp::Message aggregate;
    aggregate.type = platform::rtmp::MessageType::Aggregate;
    aggregate.streamId = player.stream->streamId();
    aggregate.timestamp = 5000;
    aggregate.payload = tag(8, 1000, kSpeexFrame) + tag(9, 1040, kAvcFrame) + QByteArray::fromHex("0900");   // cut tail
    server.connections().last()->sendMessage(aggregate);
    ASSERT_TRUE(player.waitForMedia(1, 1));
    EXPECT_EQ(player.audio.first(), (Media{5000, kSpeexFrame}));
    EXPECT_EQ(player.video.first(), (Media{5040, kAvcFrame}));
}

TEST_P(NetStreamTest, StreamsWorkThroughTheHttpTunnel)
{
    Peer publisher(server, GetParam(), true);
    ASSERT_TRUE(publisher.connected);
    publisher.stream->publish(kStream);
    ASSERT_TRUE(publisher.waitForCode("NetStream.Publish.Start"));
    Peer player(server, GetParam(), true);
    player.stream->play(kStream);
    ASSERT_TRUE(player.waitForCode("NetStream.Play.Start"));
    ASSERT_TRUE(player.serverCaughtUp(server));
    publisher.stream->send("@setDataFrame", "onMetaData", levelRecord(3));
    publisher.stream->sendAudio(20, kSpeexFrame);
    publisher.stream->sendVideo(20, kAvcFrame);
    ASSERT_TRUE(player.waitForMedia(1, 1));
    ASSERT_TRUE(waitFor(player.stream.get(), &NetStream::dataReceived, [&] { return !player.metaData.isEmpty(); }));
    EXPECT_EQ(player.metaData.first(), levelRecord(3));
    EXPECT_EQ(player.video.first(), (Media{20, kAvcFrame}));
}

TEST(NetStream, StreamOnAClosedConnectionFails)
{
    NetConnection connection;
    NetStream stream(&connection);
    QStringList codes;
    QObject::connect(&stream, &NetStream::netStatus, [&](const Value &info) { codes.append(info["code"].toString()); });
    stream.play(kStream);
    EXPECT_FALSE(stream.send("@setDataFrame", "onMetaData", levelRecord(1)));
    ASSERT_TRUE(waitFor(&stream, &NetStream::netStatus, [&] { return !codes.isEmpty(); }));
    EXPECT_EQ(codes, QStringList{"NetStream.Failed"});
    EXPECT_EQ(stream.streamId(), 0u);

    // Volume stays within 0..1 and ignores NaN.
    stream.setVolume(1.7);
    EXPECT_EQ(stream.volume(), 1.0);
    stream.setVolume(-0.2);
    EXPECT_EQ(stream.volume(), 0.0);
    stream.setVolume(std::nan(""));
    EXPECT_EQ(stream.volume(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Encodings, NetStreamTest, ::testing::Values(ObjectEncoding::Amf0, ObjectEncoding::Amf3),
                         [](const auto &info) { return info.param == ObjectEncoding::Amf0 ? "Amf0" : "Amf3"; });
