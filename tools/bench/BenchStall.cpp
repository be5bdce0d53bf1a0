// Playout through network stalls and on a machine too slow to decode everything.
//
//   bench_stall [--streams 1] [--size 320x240] [--fps 15] [--seconds 33] [--stall-every 6]
//               [--stall-ms 1000] [--pin CPU] [--buffer-ms 0]
//
// Starts tools/bench/publish-streams (nginx-rtmp and looping test-pattern publishers at real
// time, H.264 + Speex) and plays every stream through a relay on loopback. Every `stall-every`
// seconds (after 3 s) the relay holds what the server sends to the client for `stall-ms` and
// then lets it all through at once, as a Wi-Fi hiccup does. The first stream is watched:
// at every picture handed to the interface thread it records
//   - the A/V offset: the picture's time minus the sound time heard at that moment;
//   - the end-to-end latency: now minus when the sound heard was published (the publishers
//     send at real time; the publishing clock is taken from the earliest arrival seen).
// It prints both over time, then for each stall their medians over the 2 s before it and how
// long after the release both were back within 80 ms of those and stayed so for 0.5 s.
// For every stream it prints the sound played against the time it ran, the share of its sound
// left out, the pictures shown and dropped, and the process's peak memory: the slow-decoder
// run is this with more large streams than one core decodes (`bench_stall --streams 8
// --size 1920x1080 --fps 30 --stall-every 0 --pin 0 --buffer-ms 500`; --pin puts the player,
// not the publishers, on that processor). The publishers run
// at real time on a machine that may be busy too: their own late bodies come in bursts, which
// playout at buffer time 0 answers by leaving sound out. `--buffer-ms` gives the players a
// buffer time that absorbs that, so what is left out then is the player's own doing (served
// more than the playout's small margin late).
//
// The players here run the engine's playout directly (no surfaces), with the sound card
// replaced by the engine's clock-driven output where the machine has none.
// Run it with QT_QPA_PLATFORM=offscreen where there is no display.

#include "BenchSupport.h"
#include "platform/media/MediaClock.h"
#include "platform/media/MediaThreads.h"
#include "platform/media/PlayWorker.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <sched.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace platform;

namespace {

// Forwards every connection to the server; while `holding`, what the server sends waits.
class StallingRelay : public QObject
{
public:
    StallingRelay(quint16 serverPort) : m_serverPort(serverPort)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = m_server.nextPendingConnection())
                relay(client);
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    void hold() { m_holding = true; }
    void release()
    {
        m_holding = false;
        for (auto &link : m_links) {
            if (link.client && !link.held.isEmpty())
                link.client->write(link.held);
            link.held.clear();
        }
    }

private:
    struct Link
    {
        QTcpSocket *client;
        QTcpSocket *server;
        QByteArray held;
    };
    void relay(QTcpSocket *client)
    {
        auto *server = new QTcpSocket(this);
        client->setParent(this);
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        server->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const size_t index = m_links.size();
        m_links.push_back({client, server, {}});
        QObject::connect(client, &QTcpSocket::readyRead, server, [client, server] { server->write(client->readAll()); });
        QObject::connect(server, &QTcpSocket::readyRead, client, [this, index, client, server] {
            const QByteArray bytes = server->readAll();
            if (m_holding)
                m_links[index].held += bytes;
            else
                client->write(bytes);
        });
        QObject::connect(server, &QTcpSocket::connected, client, [client, server] {
            if (client->bytesAvailable() > 0)
                server->write(client->readAll());
        });
        server->connectToHost(QHostAddress::LocalHost, m_serverPort);
    }

    QTcpServer m_server;
    quint16 m_serverPort;
    bool m_holding = false;
    std::vector<Link> m_links;
};

struct Sample
{
    double atS;         // since the start of playout
    double offsetMs;    // picture time - heard time
    double latencyMs;   // now - published time of what is heard
};

// One played stream: its connection, its playout and what it measured.
struct Played
{
    std::unique_ptr<net::NetConnection> connection;
    media::PlayWorker *worker = nullptr;
    qint64 earliestOriginMs = std::numeric_limits<qint64>::max();   // arrival time - timestamp
    int pictures = 0;
    std::vector<Sample> samples;
};

int argument(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

QString textArgument(const QStringList &args, const QString &name, const QString &fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

double within(const std::vector<Sample> &samples, double from, double to, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample &s : samples) {
        if (s.atS >= from && s.atS < to)
            values.push_back(s.*field);
    }
    return bench::median(values);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int streams = argument(args, QStringLiteral("--streams"), 1);
    const QString size = textArgument(args, QStringLiteral("--size"), QStringLiteral("320x240"));
    const int fps = argument(args, QStringLiteral("--fps"), 15);
    const int seconds = argument(args, QStringLiteral("--seconds"), 33);
    const int stallEvery = argument(args, QStringLiteral("--stall-every"), 6);
    const int stallMs = argument(args, QStringLiteral("--stall-ms"), 1000);
    const int bufferMs = argument(args, QStringLiteral("--buffer-ms"), 0);

    QProcess publisher;
    const QString url = bench::startPublisher(publisher, QStringLiteral(CLASSROOM_SOURCE_DIR "/tools/bench/publish-streams"),
                                              {QString::number(streams), size, QString::number(fps), QStringLiteral("stall%")});
    if (url.isEmpty())
        return 1;
    const int pin = argument(args, QStringLiteral("--pin"), -1);
    if (pin >= 0) {
        // Threads made from here on (the media threads) inherit it.
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(pin, &set);
        sched_setaffinity(0, sizeof(set), &set);
    }
    StallingRelay relay(quint16(QUrl(url).port()));
    const QString relayed = QStringLiteral("rtmp://127.0.0.1:%1/live").arg(relay.port());

    std::vector<std::unique_ptr<Played>> played;
    for (int i = 0; i < streams; ++i) {
        auto p = std::make_unique<Played>();
        p->connection = std::make_unique<net::NetConnection>();
        p->connection->connect(relayed);
        if (!bench::spinUntil([&] { return p->connection->isConnected(); }, 20000)) {
            std::fprintf(stderr, "could not connect to %s\n", qPrintable(relayed));
            return 1;
        }
        p->worker = new media::PlayWorker;
        p->worker->moveToThread(media::MediaThreads::next());
        // Pictures at the size of a video-wall cell, as a surface asks for them.
        QMetaObject::invokeMethod(p->worker, [worker = p->worker, bufferMs] {
            worker->setTargetSize(QSize(320, 180), true);
            worker->setBufferMs(bufferMs);
        });
        auto *stream = new net::NetStream(p->connection.get(), p->connection.get());
        Played *self = p.get();
        auto arrived = [self](quint32 ts) {
            self->earliestOriginMs = std::min(self->earliestOriginMs, media::MediaClock::nowMs() - qint64(ts));
        };
        QObject::connect(stream, &net::NetStream::videoReceived, [self, arrived](quint32 ts, const QByteArray &body) {
            arrived(ts);
            self->worker->push(true, ts, body);
        });
        QObject::connect(stream, &net::NetStream::audioReceived, [self, arrived](quint32 ts, const QByteArray &body) {
            arrived(ts);
            self->worker->push(false, ts, body);
        });
        QObject::connect(p->worker, &media::PlayWorker::pictureReady, &app, [self] {
            const auto picture = self->worker->pictures().take();
            if (!picture)
                return;
            ++self->pictures;
            if (picture->heardMs < 0)
                return;
            const qint64 now = media::MediaClock::nowMs();
            self->samples.push_back({double(now) / 1000, double(qint64(picture->timestampMs) - picture->heardMs),
                                     double(now - (self->earliestOriginMs + picture->heardMs))});
        }, Qt::QueuedConnection);
        stream->setBufferTime(0);
        stream->play(QStringLiteral("stall%1").arg(i + 1));
        played.push_back(std::move(p));
    }
    if (!bench::spinUntil([&] {
            return std::all_of(played.begin(), played.end(), [](const auto &p) { return p->pictures > 0; });
        }, 30000)) {
        std::fprintf(stderr, "not every stream showed a picture\n");
        return 1;
    }
    const double startS = double(media::MediaClock::nowMs()) / 1000;
    std::vector<qint64> soundAtStart;
    std::vector<media::PlayWorker::Counters> countersAtStart;
    for (const auto &p : played) {
        soundAtStart.push_back(p->worker->soundFramesPlayed());
        countersAtStart.push_back(p->worker->counters());
    }

    // Stalls at 3 s + k * stallEvery.
    std::vector<double> stalls;
    QTimer stallTimer;
    if (stallEvery > 0) {
        QTimer::singleShot(3000, &app, [&] {
            auto stall = [&] {
                stalls.push_back(double(media::MediaClock::nowMs()) / 1000 - startS);
                relay.hold();
                QTimer::singleShot(stallMs, &app, [&] { relay.release(); });
            };
            stall();
            QObject::connect(&stallTimer, &QTimer::timeout, &app, stall);
            stallTimer.start(stallEvery * 1000);
        });
    }
    bench::spinFor(seconds * 1000);
    stallTimer.stop();
    const double ranS = double(media::MediaClock::nowMs()) / 1000 - startS;

    // The watched stream over time, in quarter seconds.
    std::vector<Sample> samples = played.front()->samples;
    for (Sample &s : samples)
        s.atS -= startS;
    std::printf("time s   A/V offset ms   latency ms   (stream 1, medians per 0.25 s)\n");
    for (double t = 0; t < ranS; t += 0.25) {
        const double offset = within(samples, t, t + 0.25, &Sample::offsetMs);
        const double latency = within(samples, t, t + 0.25, &Sample::latencyMs);
        const bool stalled = std::any_of(stalls.begin(), stalls.end(), [&](double s) { return t + 0.25 > s && t < s + stallMs / 1000.0; });
        const bool any = std::any_of(samples.begin(), samples.end(), [&](const Sample &s) { return s.atS >= t && s.atS < t + 0.25; });
        if (any)
            std::printf("%6.2f   %8.0f        %8.0f%s\n", t, offset, latency, stalled ? "   stall" : "");
        else
            std::printf("%6.2f          -               -%s\n", t, stalled ? "   stall" : "");
    }
    int stallIndex = 0;
    double worstRecovery = 0;
    for (double s : stalls) {
        const double released = s + stallMs / 1000.0;
        if (released + 2.5 > ranS)
            break;
        const double preOffset = within(samples, s - 2, s, &Sample::offsetMs);
        const double preLatency = within(samples, s - 2, s, &Sample::latencyMs);
        double back = -1;
        for (const Sample &candidate : samples) {
            if (candidate.atS < released)
                continue;
            const bool steady = std::all_of(samples.begin(), samples.end(), [&](const Sample &x) {
                return x.atS < candidate.atS || x.atS > candidate.atS + 0.5
                    || (std::abs(x.offsetMs - preOffset) <= 80 && std::abs(x.latencyMs - preLatency) <= 80);
            });
            if (steady) {
                back = candidate.atS - released;
                break;
            }
        }
        const double afterOffset = within(samples, released + 2, released + 2.5, &Sample::offsetMs);
        const double afterLatency = within(samples, released + 2, released + 2.5, &Sample::latencyMs);
        std::printf("stall %d at %.1f s: before offset %.0f ms latency %.0f ms; back within 80 ms %s; at +2 s "
                    "offset %.0f ms latency %.0f ms\n",
                    ++stallIndex, s, preOffset, preLatency,
                    back < 0 ? "never" : qPrintable(QStringLiteral("%1 s after the release").arg(back, 0, 'f', 2)),
                    afterOffset, afterLatency);
        worstRecovery = back < 0 ? 1e9 : std::max(worstRecovery, back);
    }
    if (stallIndex > 0)
        std::printf("slowest return: %s\n",
                    worstRecovery >= 1e9 ? "never" : qPrintable(QStringLiteral("%1 s").arg(worstRecovery, 0, 'f', 2)));
    for (auto &p : played)
        p->connection->close();
    double worstLeftOut = 0;
    for (size_t i = 0; i < played.size(); ++i) {
        media::PlayWorker *worker = played[i]->worker;
        const media::PlayWorker::Counters counters = worker->counters();
        // The share of the stream's sound left out to keep up while it was measured.
        const qint64 droppedMs = counters.soundDroppedMs - countersAtStart[i].soundDroppedMs;
        const qint64 playedMs = counters.soundPlayedMs - countersAtStart[i].soundPlayedMs;
        const double leftOut = double(droppedMs) / double(std::max<qint64>(1, playedMs + droppedMs));
        worstLeftOut = std::max(worstLeftOut, leftOut);
        std::printf("stream %zu: sound %.1f s of %.1f s; pictures decoded %d shown %d dropped %d; sound dropped %.1f s "
                    "(%.1f %% of the sound left out)\n",
                    i + 1, double(worker->soundFramesPlayed() - soundAtStart[i]) / 44100, ranS, counters.picturesDecoded,
                    counters.picturesShown, counters.picturesDropped, double(droppedMs) / 1000,
                    100 * leftOut);
    }
    std::printf("sound left out: at most %.1f %% of a stream's\n", 100 * worstLeftOut);
    const double latencyP95 = bench::percentile([&] {
        std::vector<double> v;
        for (const Sample &s : samples)
            v.push_back(s.latencyMs);
        return v;
    }(), 0.95);
    std::printf("stream 1 latency: median %.0f ms, p95 %.0f ms, max %.0f ms\n",
                within(samples, 0, ranS, &Sample::latencyMs), latencyP95,
                samples.empty() ? 0.0 : std::max_element(samples.begin(), samples.end(), [](const Sample &a, const Sample &b) {
                    return a.latencyMs < b.latencyMs;
                })->latencyMs);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.0f MB\n", double(usage.ru_maxrss) / 1024);

    for (auto &p : played)
        media::MediaThreads::dispose(p->worker);
    bench::stopPublisher(publisher);
    return 0;
}
