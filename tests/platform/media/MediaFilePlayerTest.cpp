// The shared-media players' engine against a loopback web server: a real MP3 file downloaded
// ahead, decoded and played to the sound output; video files made here, whose pictures show in
// their time; still pictures; and the addresses and files it must refuse.

#include "platform/media/MediaFilePlayer.h"
#include "platform/media/MediaProtocols.h"

#include "LoopbackHttpServer.h"
#include "support/GeneratedVideo.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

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
        {"a movie", MediaElement{MediaElement::Kind::Movie, QString::fromLatin1(server.url("/files/a.swf"))}},
        {"a manifest", MediaElement{MediaElement::Kind::Manifest, QString::fromLatin1(server.url("/files/a.f4m"))}},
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

namespace {

// The pictures a media player hands out, as the index of the generated picture each shows, and
// the latest time the player reported while each was the newest. The player reports a time
// before it hands out the pictures due by then, but a busy thread may take a newer picture from
// the mailbox before it has taken that time: the time comes by the next picture at the latest.
struct PictureLog {
    explicit PictureLog(MediaFilePlayer &player)
    {
        QObject::connect(&player, &MediaPlayback::pictureChanged, [this, &player](const QImage &picture) {
            if (picture.isNull()) {
                ++cleared;
                return;
            }
            size = picture.size();
            indices << testsupport::GeneratedVideo::indexOf(picture.pixel(picture.width() / 2, picture.height() / 2));
            reached << player.currentTime();
        });
        QObject::connect(&player, &MediaPlayback::currentTimeChanged, [this](double time) {
            if (!reached.isEmpty())
                reached.last() = std::max(reached.last(), time);
        });
    }
    int last() const { return indices.isEmpty() ? -1 : indices.last(); }
    // How far picture `i` was ahead of the time the player reported for it.
    double early(qsizetype i) const { return indices[i] / 10.0 - reached[i]; }
    QList<int> indices;
    QList<double> reached;
    QSize size;
    int cleared = 0;
};

MediaElement videoAt(const QByteArray &url, QSize box = QSize(320, 320))
{
    return MediaElement{MediaElement::Kind::Video, QString::fromLatin1(url), false, false, box.width(), box.height()};
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

} // namespace

// Three seconds of ten pictures a second, with and without sound: on the sound's clock or on a
// steady one, each picture shows in order and not before its time, scaled to fit the element's
// box with its shape kept; a pause stops them, a seek shows the new place at once even while
// paused, and the end shows the last one. How many pictures a busy machine gets to see on the
// way is its own (a late picture gives way to the newest one due), but the pictures go through
// the clip: every second played shows at least one of its own, never the first and then a
// jump to a later second.
TEST(MediaFilePlayerTest, ShowsAVideosPicturesInTheirTimeThroughPauseSeekAndEnd)
{
    for (const bool sound : {false, true}) {
        SCOPED_TRACE(sound ? "with sound" : "without sound");
        const QByteArray video = testsupport::GeneratedVideo{30, 10, QSize(160, 120), sound}.make();
        ASSERT_GT(video.size(), 1000);
        LoopbackHttpServer server;
        ASSERT_TRUE(server.listen());
        server.respond("/files/clip.mp4", 200, video);

        MediaFilePlayer player;
        PictureLog log(player);
        QSignalSpy errors(&player, &MediaPlayback::mediaError);
        QSignalSpy states(&player, &MediaPlayback::stateChanged);
        player.setMediaElement(videoAt(server.url("/files/clip.mp4")));
        ASSERT_TRUE(waitUntil([&] { return log.last() >= 18; }, 15000)) << player.state().toStdString() << log.last();
        EXPECT_TRUE(states.contains(QVariantList{QStringLiteral("playing")}));
        EXPECT_NEAR(player.duration(), 3, 0.15);
        EXPECT_EQ(log.size, QSize(320, 240));

        player.pause();
        ASSERT_TRUE(waitUntil([&] { return player.state() == QLatin1String("paused"); }));
        EXPECT_TRUE(std::is_sorted(log.indices.begin(), log.indices.end())) << log.indices.size();
        // Each shows when its time has come (the first at once, before it), never as soon as
        // it is decoded, half a second ahead; the times up to the pause have all arrived now.
        for (qsizetype i = 1; i < log.indices.size(); ++i)
            EXPECT_LE(log.early(i), 0.001) << "picture " << log.indices[i];
        for (int second = 0; second <= 1; ++second) {
            EXPECT_TRUE(std::any_of(log.indices.begin(), log.indices.end(),
                                    [second](int index) { return index / 10 == second; }))
                << "no picture of second " << second << " in " << log.indices.size();
        }
        QSignalSpy pictures(&player, &MediaPlayback::pictureChanged);
        EXPECT_FALSE(pictures.wait(400)) << "a picture while paused";

        player.seek(2.5);
        ASSERT_TRUE(waitUntil([&] { return log.last() >= 25; }, 5000)) << log.last();
        EXPECT_EQ(player.state(), QStringLiteral("paused"));
        EXPECT_LE(log.last(), 26);

        player.play();
        ASSERT_TRUE(waitUntil([&] { return player.state() == QLatin1String("ready"); }, 10000)) << player.state().toStdString();
        EXPECT_EQ(log.last(), 29);
        EXPECT_EQ(errors.count(), 0);

        // A new element (here none) takes the picture away at once and nothing of the old one
        // follows.
        player.setMediaElement(std::nullopt);
        EXPECT_TRUE(player.picture().isNull());
        EXPECT_EQ(log.cleared, 1);
        EXPECT_FALSE(pictures.wait(200) && !player.picture().isNull());
    }
}

// Seeking while playing drops the pictures decoded for the old place: none older than the new
// place shows after it, and with loop on the end starts the pictures over.
TEST(MediaFilePlayerTest, ASeekOrALoopNeverShowsAPictureOfTheOldPlace)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.respond("/files/clip.mp4", 200, testsupport::GeneratedVideo{30, 10, QSize(160, 120), false}.make());
    MediaFilePlayer player;
    PictureLog log(player);
    player.setLoop(true);
    player.setMediaElement(videoAt(server.url("/files/clip.mp4")));
    ASSERT_TRUE(waitUntil([&] { return log.last() >= 3; }, 15000));
    player.seek(2);
    ASSERT_TRUE(waitUntil([&] { return log.last() >= 20; }, 5000));
    const qsizetype afterSeek = log.indices.lastIndexOf(log.last());
    ASSERT_TRUE(waitUntil([&] { return log.last() >= 28; }, 5000)) << log.indices.size() << " " << log.last();
    for (qsizetype i = afterSeek; i < log.indices.size(); ++i)
        EXPECT_GE(log.indices[i], 19) << "an old picture after the seek";
    ASSERT_TRUE(waitUntil([&] { return log.last() <= 5; }, 5000)) << "the loop did not start over";
    EXPECT_EQ(player.state(), QStringLiteral("playing"));
}

// Still pictures over http: png, jpeg and gif, fitted to the element's box; no time line and
// nothing to play. What is no picture, or a picture too large to decode, is a read failure.
TEST(MediaFilePlayerTest, ShowsAStillPictureAndRefusesWhatIsNoneOrTooLarge)
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.respond("/files/a.png", 200, encoded(picture, "png"));
    server.respond("/files/a.jpg", 200, encoded(picture, "jpeg"));
    QFile gif(testsupport::sourceDir() + QStringLiteral("/tests/fixtures/media/red-200x100.gif"));
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    server.respond("/files/a.gif", 200, gif.readAll());
    server.respond("/files/page.png", 200, QByteArray("<html>no picture</html>"));
    QImage huge(5000, 8, QImage::Format_RGB32);
    huge.fill(Qt::white);
    server.respond("/files/huge.png", 200, encoded(huge, "png"));
    server.respond("/files/picture.svg.png", 200,
                   QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>"));

    for (const char *path : {"/files/a.png", "/files/a.jpg", "/files/a.gif"}) {
        SCOPED_TRACE(path);
        MediaFilePlayer player;
        QStringList states;
        QObject::connect(&player, &MediaPlayback::stateChanged, [&](const QString &state) { states << state; });
        QSignalSpy errors(&player, &MediaPlayback::mediaError);
        player.setMediaElement(MediaElement{MediaElement::Kind::Image, QString::fromLatin1(server.url(path)), false, false, 100, 100});
        ASSERT_TRUE(waitUntil([&] { return !player.picture().isNull(); }, 15000)) << player.state().toStdString();
        EXPECT_EQ(player.picture().size(), QSize(100, 50));
        const QColor middle = player.picture().pixelColor(50, 25);
        EXPECT_NEAR(middle.red(), 200, 12);
        EXPECT_NEAR(middle.green(), 40, 12);
        EXPECT_EQ(states, (QStringList{QStringLiteral("loading"), QStringLiteral("ready")}));
        EXPECT_FALSE(player.canPlay());
        EXPECT_FALSE(player.temporal());
        EXPECT_EQ(player.bytesLoaded(), player.bytesTotal());
        EXPECT_GT(player.bytesTotal(), 0);
        EXPECT_EQ(errors.count(), 0);
        player.play();      // nothing to play: it stays as it is
        player.setDisplaySize(QSize(60, 60));
        EXPECT_TRUE(waitUntil([&] { return player.picture().size() == QSize(60, 30); }));
    }
    for (const char *path : {"/files/page.png", "/files/huge.png", "/files/picture.svg.png", "/files/missing.png"}) {
        MediaFilePlayer player;
        QSignalSpy errors(&player, &MediaPlayback::mediaError);
        player.setMediaElement(MediaElement{MediaElement::Kind::Image, QString::fromLatin1(server.url(path))});
        EXPECT_TRUE(waitUntil([&] { return errors.count() > 0; }, 15000)) << path;
        EXPECT_EQ(player.state(), QStringLiteral("playbackError")) << path;
        EXPECT_TRUE(player.picture().isNull()) << path;
    }
}
