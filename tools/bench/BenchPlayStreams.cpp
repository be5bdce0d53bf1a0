// CPU and memory of playing many live streams at once, as the video wall does: one process,
// N streams each with its player (jitter buffer, H.264 and Speex decoding, playout clock, sound
// output) and its surface in a grid on screen. nginx-rtmp plays one stream per connection (it
// gives every stream the same message stream id), so each stream has its own connection here,
// as each of ffmpeg's inputs has. The CPU is given
// as a ratio to the decode floor: the ffmpeg command line decoding the same N streams to a null
// sink for as long, in the same run.
//
//   bench_play_streams [--streams 25] [--seconds 15] [--runs 2] [--url rtmp://host:port/live]
//
// Without --url it starts tools/bench/publish-streams (nginx-rtmp and N looping test-pattern
// publishers, 320x240 at 15 fps, H.264 + Speex) and stops it at the end. Runs alternate: floor,
// ours, floor, ours ...; each measures the last `seconds` after every stream has shown a picture
// (ours) or from ffmpeg's start (the floor, whose short probing is included). Prints each run,
// then the medians, the ratio and the peak memory of each side.
//
// Run it with QT_QPA_PLATFORM=offscreen where there is no display.

#include "platform/media/StreamPlayer.h"
#include "platform/media/VideoSurface.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"
#include "BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace platform;
using bench::median;
using bench::spinFor;
using bench::spinUntil;

namespace {

struct Usage
{
    double cpu = 0;         // seconds, user + system
    long peakKb = 0;        // largest resident set seen
};

Usage usageOf(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return {double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
            usage.ru_maxrss};
}

// The floor: ffmpeg decodes every stream's video and sound and throws the result away, one
// decoding thread per stream as our players have (more threads only add their overhead to
// pictures this small).
double ffmpegFloor(const QString &url, int streams, int seconds, long &peakKb)
{
    QStringList arguments = {"-nostdin", "-hide_banner", "-loglevel", "error"};
    for (int i = 1; i <= streams; ++i)
        arguments << "-threads" << "1" << "-probesize" << "100000" << "-analyzeduration" << "1000000" << "-i"
                  << QStringLiteral("%1/s%2").arg(url).arg(i);
    for (int i = 0; i < streams; ++i)
        arguments << "-map" << QStringLiteral("%1:v").arg(i) << "-map" << QStringLiteral("%1:a").arg(i);
    arguments << "-t" << QString::number(seconds) << "-f" << "null" << "-";
    const Usage before = usageOf(RUSAGE_CHILDREN);
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    if (!ffmpeg.waitForFinished((seconds + 60) * 1000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed (exit %d)\n", ffmpeg.exitCode());
        return -1;
    }
    const Usage after = usageOf(RUSAGE_CHILDREN);
    peakKb = std::max(peakKb, after.peakKb);
    return after.cpu - before.cpu;
}

// One player per stream, each on its own connection and painting into its cell of a grid.
class Wall
{
public:
    Wall(const QString &url, int streams)
    {
        const int columns = int(std::ceil(std::sqrt(double(streams))));
        m_window.setWindowTitle(QStringLiteral("bench_play_streams"));
        auto *grid = new QGridLayout(&m_window);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(2);
        for (int i = 0; i < streams; ++i) {
            auto *surface = new media::VideoSurface(&m_window);
            surface->setFixedSize(192, 144);
            grid->addWidget(surface, i / columns, i % columns);
            m_surfaces.push_back(surface);
        }
        m_window.show();
        m_url = url;
        for (int i = 0; i < streams; ++i) {
            m_connections.push_back(std::make_unique<net::NetConnection>());
            m_connections.back()->connect(url);
        }
    }
    ~Wall()
    {
        for (auto *stream : m_streams)
            stream->close();
        for (auto &connection : m_connections)
            connection->close();
    }

    bool start(int timeoutMs)
    {
        if (!spinUntil([&] {
                return std::all_of(m_connections.begin(), m_connections.end(), [](auto &c) { return c->isConnected(); });
            }, timeoutMs)) {
            std::fprintf(stderr, "could not connect to %s\n", qPrintable(m_url));
            return false;
        }
        for (size_t i = 0; i < m_surfaces.size(); ++i) {
            auto *stream = new net::NetStream(m_connections[i].get(), m_connections[i].get());
            auto player = std::make_unique<media::StreamPlayer>();
            QObject::connect(stream, &net::NetStream::videoReceived, player.get(), &media::StreamPlayer::pushVideo);
            QObject::connect(stream, &net::NetStream::audioReceived, player.get(), &media::StreamPlayer::pushAudio);
            player->setVolume(0.6);
            m_surfaces[i]->attachStream(player.get());
            stream->setBufferTime(0);
            stream->play(QStringLiteral("s%1").arg(i + 1));
            m_streams.push_back(stream);
            m_players.push_back(std::move(player));
        }
        return spinUntil([&] {
            return std::all_of(m_surfaces.begin(), m_surfaces.end(), [](auto *s) { return s->picturesShown() > 0; });
        }, timeoutMs);
    }

    int pictures() const
    {
        int total = 0;
        for (auto *surface : m_surfaces)
            total += surface->picturesShown();
        return total;
    }
    qint64 soundFrames() const
    {
        qint64 total = 0;
        for (const auto &player : m_players)
            total += player->soundFramesPlayed();
        return total;
    }

private:
    QString m_url;
    QWidget m_window;
    std::vector<std::unique_ptr<net::NetConnection>> m_connections;
    std::vector<media::VideoSurface *> m_surfaces;
    std::vector<net::NetStream *> m_streams;
    std::vector<std::unique_ptr<media::StreamPlayer>> m_players;
};

double ours(const QString &url, int streams, int seconds)
{
    Wall wall(url, streams);
    if (!wall.start(30000)) {
        std::fprintf(stderr, "not every stream showed a picture\n");
        return -1;
    }
    spinFor(2000);      // past the start: buffers filled, decoders warm
    const int picturesBefore = wall.pictures();
    const qint64 soundBefore = wall.soundFrames();
    const Usage before = usageOf(RUSAGE_SELF);
    spinFor(seconds * 1000);
    const Usage after = usageOf(RUSAGE_SELF);
    std::printf("    pictures shown %.1f/s per stream, sound frames %.0f/s per stream\n",
                double(wall.pictures() - picturesBefore) / seconds / streams,
                double(wall.soundFrames() - soundBefore) / seconds / streams);
    return after.cpu - before.cpu;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int streams = 25;
    int seconds = 15;
    int runs = 2;
    QString url;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--streams"))
            streams = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--seconds"))
            seconds = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--url"))
            url = args[i + 1];
    }

    QProcess publisher;
    if (url.isEmpty()) {
        url = bench::startPublisher(publisher, QStringLiteral(CLASSROOM_SOURCE_DIR "/tools/bench/publish-streams"),
                                    {QString::number(streams)});
        if (url.isEmpty())
            return 1;
    }
    std::printf("%d streams from %s, %d s per run, %d runs each side\n", streams, qPrintable(url), seconds, runs);

    std::vector<double> floorCpu, ourCpu;
    long floorPeakKb = 0;
    int status = 0;
    for (int run = 0; run < runs && status == 0; ++run) {
        const double f = ffmpegFloor(url, streams, seconds, floorPeakKb);
        std::printf("  run %d floor (ffmpeg -f null): %.2f s CPU\n", run + 1, f);
        const double o = ours(url, streams, seconds);
        std::printf("  run %d ours (players + surfaces): %.2f s CPU\n", run + 1, o);
        if (f <= 0 || o <= 0)
            status = 1;
        floorCpu.push_back(f);
        ourCpu.push_back(o);
    }
    bench::stopPublisher(publisher);
    if (status != 0)
        return status;
    const double f = median(floorCpu);
    const double o = median(ourCpu);
    std::printf("median CPU: floor %.2f s (%.0f%% of one core), ours %.2f s (%.0f%% of one core), ratio %.2fx\n", f,
                100 * f / seconds, o, 100 * o / seconds, o / f);
    std::printf("peak memory: ours %.0f MB, floor (ffmpeg) %.0f MB\n", usageOf(RUSAGE_SELF).peakKb / 1024.0,
                floorPeakKb / 1024.0);
    return 0;
}

