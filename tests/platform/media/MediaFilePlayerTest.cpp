// The shared-media players' engine against a loopback web server: a real MP3 file downloaded
// ahead, decoded and played to the sound output, and the addresses and files it must refuse.

#include "platform/media/MediaFilePlayer.h"
#include "platform/media/MediaProtocols.h"

#include "LoopbackHttpServer.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace platform::media;
using testsupport::waitUntil;

namespace {

QByteArray toneFile()
{
    QFile file(testsupport::sourceDir() + QStringLiteral("/tests/fixtures/media/tone-8s.mp3"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

MediaElement audioAt(const QByteArray &url)
{
    return MediaElement{MediaElement::Kind::Audio, QString::fromLatin1(url)};
}

} // namespace

TEST(MediaFilePlayerTest, PlaysAnMp3FromTheWebWithTimeBytesSeekAndEnd)
{
    const QByteArray mp3 = toneFile();
    ASSERT_GT(mp3.size(), 10000);
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.respond("/files/tone.mp3", 200, mp3);

    MediaFilePlayer player;
    QStringList states;
    QObject::connect(&player, &MediaPlayback::stateChanged, [&](const QString &state) { states << state; });
    QSignalSpy errors(&player, &MediaPlayback::mediaError);
    player.setMediaElement(audioAt(server.url("/files/tone.mp3")));

    ASSERT_TRUE(waitUntil([&] { return player.bytesLoaded() == mp3.size(); }, 15000)) << player.bytesLoaded();
    EXPECT_EQ(player.bytesTotal(), mp3.size());
    ASSERT_TRUE(waitUntil([&] { return player.currentTime() >= 0.5; }, 15000)) << player.state().toStdString();
    EXPECT_TRUE(states.contains(QStringLiteral("playing")));
    EXPECT_NEAR(player.duration(), 8.05, 0.1);
    EXPECT_TRUE(player.canPlay());
    EXPECT_TRUE(player.canSeek());
    EXPECT_TRUE(player.temporal());

    player.pause();
    ASSERT_TRUE(waitUntil([&] { return player.state() == QLatin1String("paused"); }));
    player.seek(7);
    ASSERT_TRUE(waitUntil([&] { return player.currentTime() >= 7; }));
    player.play();
    ASSERT_TRUE(waitUntil([&] { return player.state() == QLatin1String("ready"); }, 15000)) << player.state().toStdString();
    EXPECT_GE(player.currentTime(), 7.9);
    EXPECT_EQ(errors.count(), 0);
}

TEST(MediaFilePlayerTest, RefusesWhatIsNotAPlayableWebFile)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.respond("/files/page.mp3", 200, QByteArray("<html>not sound</html>").repeated(200));
    const struct {
        const char *what;
        MediaElement element;
    } cases[] = {
        {"a local file", audioAt("file:///etc/passwd")},
        {"another scheme", audioAt("ftp://127.0.0.1/a.mp3")},
        {"a missing file", audioAt(server.url("/files/missing.mp3"))},
        {"no sound in it", audioAt(server.url("/files/page.mp3"))},
        {"a picture", MediaElement{MediaElement::Kind::Image, QString::fromLatin1(server.url("/files/a.png"))}},
        {"a stream address given as a file", MediaElement{MediaElement::Kind::Video, QStringLiteral("rtmp://127.0.0.1/app/a.mp4")}},
    };
    for (const auto &c : cases) {
        MediaFilePlayer player;
        QSignalSpy errors(&player, &MediaPlayback::mediaError);
        player.setMediaElement(c.element);
        EXPECT_TRUE(waitUntil([&] { return errors.count() > 0; }, 15000)) << c.what;
        EXPECT_EQ(player.state(), QStringLiteral("playbackError")) << c.what;
        EXPECT_FALSE(player.canPlay()) << c.what;
    }
}

TEST(MediaFilePlayerTest, ANewElementOrNoneEndsAWaitOnAServerThatNeverAnswers)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.hang("/files/slow.mp3");
    server.respond("/files/tone.mp3", 200, toneFile());
    MediaFilePlayer player;
    player.setMediaElement(audioAt(server.url("/files/slow.mp3")));
    ASSERT_TRUE(waitUntil([&] { return player.state() == QLatin1String("loading"); }));
    player.setMediaElement(audioAt(server.url("/files/tone.mp3")));
    EXPECT_TRUE(waitUntil([&] { return player.state() == QLatin1String("playing"); }, 15000)) << player.state().toStdString();
    player.setMediaElement(std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return player.state() == QLatin1String("uninitialized"); }));
}

TEST(MediaFilePlayerTest, StreamConnectArgumentsInFfmpegsNotation)
{
    using platform::Value;
    const Value user = Value::object()
                           .set(QStringLiteral("id"), QStringLiteral("osmf0.5"))
                           .set(QStringLiteral("password"), Value::null())
                           .set(QStringLiteral("status"), 10)
                           .set(QStringLiteral("clientID"), QStringLiteral(""))
                           .set(QStringLiteral("live"), true)
                           .set(QStringLiteral("inner"), Value::object().set(QStringLiteral("rate"), 0.25));
    const struct {
        const char *what;
        QList<Value> arguments;
        std::optional<QByteArray> written;
    } cases[] = {
        {"nothing", {}, QByteArray()},
        {"a record",
         {user},
         QByteArray("O:1 NS:id:osmf0.5 NZ:password: NN:status:10 NS:clientID: NB:live:1 NO:inner:1 NN:rate:0.25 O:0 O:0")},
        {"plain values", {Value(false), Value("a:b"), Value(-1.5), Value()}, QByteArray("B:0 S:a:b N:-1.5 Z:")},
        {"a text with a space", {Value("two words")}, std::nullopt},
        {"a field name with a colon", {Value::object().set(QStringLiteral("a:b"), 1)}, std::nullopt},
        {"an array", {Value::array({Value(1)})}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MediaProtocols::rtmpConnectData(c.arguments), c.written) << c.what;

    // Arguments that cannot be written fail the stream at once, before any connection.
    MediaFilePlayer player;
    QSignalSpy errors(&player, &MediaPlayback::mediaError);
    player.setConnectArguments([] { return QList<Value>{Value("two words")}; });
    player.setMediaElement(MediaElement{MediaElement::Kind::Video, QStringLiteral("rtmp://127.0.0.1:1/app/a"), true, true});
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(player.state(), QStringLiteral("playbackError"));
}
