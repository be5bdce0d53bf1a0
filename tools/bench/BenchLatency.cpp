// Publish-to-display latency on loopback: how long a camera picture takes from being handed to
// the publisher until the player shows it, against ffmpeg's low-latency player settings.
//
//   bench_latency [--seconds 10] [--runs 2] [--url rtmp://host:port/live]
//
// One publisher feeds both sides: this program draws 320x240 grey pictures at 15 fps whose
// stripes spell a frame counter (16 bits in the top half, their complement in the bottom half,
// so a damaged reading is refused), writes each into an ffmpeg that encodes H.264 baseline with
// x264's zero-latency tuning and publishes it to nginx-rtmp, and keeps the time it wrote each
// counter value. Every picture a side shows is read back from its pixels, and display time minus
// send time is one sample. Runs alternate:
//
//  - reference: `ffmpeg -fflags nobuffer -flags low_delay -i URL -f rawvideo pipe:` decodes
//    the stream (ffplay's low-latency settings) and each decoded picture is read the moment it
//    comes out of the pipe. ffplay itself cannot be observed without a display; its screen adds
//    only its render step to this.
//  - ours: a player (buffer time 0) paints into a 320x240 surface on screen, and the picture
//    is read right after the surface painted it.
//
// The first 2 s of each run are left out (start-up catch-up). Prints each run, then the median
// and 95th percentile of each side over all runs and their ratios.
//
// Without --url it starts tools/bench/publish-streams for the nginx-rtmp server. Run it with
// QT_QPA_PLATFORM=offscreen where there is no display.

#include "BenchSupport.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/VideoSurface.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace platform;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFps = 15;
constexpr int kBits = 16;
constexpr int kStripe = kWidth / kBits;
constexpr int kWarmUpMs = 2000;
const char *const kStreamName = "latency";

QElapsedTimer g_clock;

double nowMs()
{
    return double(g_clock.nsecsElapsed()) / 1e6;
}

// Runs the event loop (sleeping while idle) for `ms`.
void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QByteArray counterPicture(int counter)
{
    QByteArray picture(kWidth * kHeight, '\0');
    for (int bit = 0; bit < kBits; ++bit) {
        const bool set = (counter >> bit) & 1;
        for (int y = 0; y < kHeight; ++y) {
            const char grey = (y < kHeight / 2) == set ? char(255) : char(0);
            std::fill_n(picture.data() + y * kWidth + bit * kStripe, kStripe, grey);
        }
    }
    return picture;
}

// Reads the counter back through `grey(x, y)`, averaging a small square in each stripe's middle;
// -1 when the two halves disagree.
int readCounter(const std::function<int(int, int)> &grey)
{
    auto bitAt = [&](int bit, int y) {
        int sum = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                sum += grey(bit * kStripe + kStripe / 2 + dx, y + dy);
        return sum / 49 >= 128;
    };
    int value = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        const bool top = bitAt(bit, kHeight / 4);
        if (top == bitAt(bit, 3 * kHeight / 4))
            return -1;
        value |= int(top) << bit;
    }
    return value;
}

// Feeds counter pictures at the frame rate into an ffmpeg that publishes them.
class CounterPublisher
{
public:
    bool start(const QString &url)
    {
        m_ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_ffmpeg.start(QStringLiteral("ffmpeg"),
                       {"-nostdin", "-hide_banner", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "gray",
                        "-video_size", QStringLiteral("%1x%2").arg(kWidth).arg(kHeight), "-framerate",
                        QString::number(kFps), "-i", "pipe:0", "-c:v", "libx264", "-preset", "ultrafast", "-tune",
                        "zerolatency", "-profile:v", "baseline", "-g", QString::number(kFps), "-b:v", "500k",
                        "-pix_fmt", "yuv420p", "-flush_packets", "1", "-f", "flv",
                        QStringLiteral("%1/%2").arg(url, kStreamName)});
        if (!m_ffmpeg.waitForStarted(10000))
            return false;
        m_startMs = nowMs();
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(2);
        return true;
    }
    void stop()
    {
        m_timer.stop();
        m_ffmpeg.closeWriteChannel();
        if (!m_ffmpeg.waitForFinished(5000))
            m_ffmpeg.kill();
        m_ffmpeg.waitForFinished(5000);
    }
    // When `counter` was handed to the publisher; negative when it never was.
    double sentAt(int counter) const
    {
        return counter >= 0 && counter < int(m_sentMs.size()) ? m_sentMs[size_t(counter)] : -1;
    }
    bool running() const { return m_ffmpeg.state() == QProcess::Running; }

private:
    void tick()
    {
        while (nowMs() >= m_startMs + double(m_sentMs.size()) * 1000.0 / kFps) {
            const int counter = int(m_sentMs.size());
            m_sentMs.push_back(nowMs());
            m_ffmpeg.write(counterPicture(counter & 0xffff));
            m_ffmpeg.waitForBytesWritten(50);
        }
    }

    QProcess m_ffmpeg;
    QTimer m_timer;
    double m_startMs = 0;
    std::vector<double> m_sentMs;
};

// Collects latency samples of one run: each counter value once, when first shown.
struct Samples
{
    const CounterPublisher *publisher = nullptr;
    double measureFromMs = 1e300;
    int lastCounter = -1;
    int shown = 0;
    int unreadable = 0;
    std::vector<double> latencyMs;

    void shownAt(int counter, double atMs)
    {
        ++shown;
        if (counter < 0) {
            ++unreadable;
            return;
        }
        if (counter <= lastCounter)
            return;
        lastCounter = counter;
        const double sent = publisher->sentAt(counter);
        if (sent >= 0 && atMs >= measureFromMs)
            latencyMs.push_back(atMs - sent);
    }
};

// A surface that reads the counter out of every picture right after painting it.
class ReadingSurface : public media::VideoSurface
{
public:
    std::function<void(int, double)> onShown;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        media::VideoSurface::paintEvent(event);
        const QImage shown = picture();
        if (shown.size() != QSize(kWidth, kHeight) || !onShown || shown.cacheKey() == m_lastKey)
            return;
        m_lastKey = shown.cacheKey();
        onShown(readCounter([&](int x, int y) { return qGray(shown.pixel(x, y)); }), nowMs());
    }

private:
    qint64 m_lastKey = 0;
};

bool measureOurs(const QString &url, int seconds, Samples &samples)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *surface = new ReadingSurface;
    surface->setFixedSize(kWidth, kHeight);
    layout->addWidget(surface);
    window.show();
    surface->onShown = [&](int counter, double atMs) { samples.shownAt(counter, atMs); };

    net::NetConnection connection;
    connection.connect(url);
    if (!bench::spinUntil([&] { return connection.isConnected(); }, 20000)) {
        std::fprintf(stderr, "could not connect to %s\n", qPrintable(url));
        return false;
    }
    auto *stream = new net::NetStream(&connection, &connection);
    media::StreamPlayer player;
    QObject::connect(stream, &net::NetStream::videoReceived, &player, &media::StreamPlayer::pushVideo);
    surface->attachStream(&player);
    stream->setBufferTime(0);
    stream->play(QString::fromLatin1(kStreamName));
    const bool started = bench::spinUntil([&] { return samples.lastCounter >= 0; }, 20000, 0);
    samples.measureFromMs = nowMs() + kWarmUpMs;
    if (started)
        waitFor(kWarmUpMs + seconds * 1000);
    surface->detach();
    stream->close();
    connection.close();
    return started;
}

bool measureReference(const QString &url, int seconds, Samples &samples)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QByteArray pending;
    const qsizetype pictureBytes = kWidth * kHeight;
    QObject::connect(&ffmpeg, &QProcess::readyReadStandardOutput, [&] {
        pending += ffmpeg.readAllStandardOutput();
        const double atMs = nowMs();
        while (pending.size() >= pictureBytes) {
            const auto *pixels = reinterpret_cast<const uchar *>(pending.constData());
            samples.shownAt(readCounter([&](int x, int y) { return int(pixels[y * kWidth + x]); }), atMs);
            pending.remove(0, pictureBytes);
        }
    });
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-hide_banner", "-loglevel", "error", "-fflags", "nobuffer", "-flags", "low_delay",
                  "-i", QStringLiteral("%1/%2").arg(url, kStreamName), "-an", "-fps_mode", "passthrough",
                  "-pix_fmt", "gray", "-flush_packets", "1", "-f", "rawvideo", "pipe:1"});
    const bool started = bench::spinUntil([&] { return samples.lastCounter >= 0; }, 30000, 0);
    samples.measureFromMs = nowMs() + kWarmUpMs;
    if (started)
        waitFor(kWarmUpMs + seconds * 1000);
    ffmpeg.kill();
    ffmpeg.waitForFinished(5000);
    return started;
}

void printRun(const char *side, int run, const Samples &samples)
{
    std::printf("  run %d %s: median %.1f ms, p95 %.1f ms (%zu samples, %d pictures shown, %d unreadable)\n", run,
                side, bench::median(samples.latencyMs), bench::percentile(samples.latencyMs, 0.95),
                samples.latencyMs.size(), samples.shown, samples.unreadable);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    g_clock.start();
    int seconds = 10;
    int runs = 2;
    QString url;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--seconds"))
            seconds = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--url"))
            url = args[i + 1];
    }

    QProcess server;
    if (url.isEmpty()) {
        url = bench::startPublisher(server, QStringLiteral(CLASSROOM_SOURCE_DIR "/tools/bench/publish-streams"),
                                    {QStringLiteral("0")});
        if (url.isEmpty())
            return 1;
    }
    CounterPublisher publisher;
    if (!publisher.start(url)) {
        std::fprintf(stderr, "could not start the ffmpeg publisher\n");
        bench::stopPublisher(server);
        return 1;
    }
    waitFor(1000);
    std::printf("%dx%d at %d fps from %s/%s, %d s per run, %d runs each side\n", kWidth, kHeight, kFps,
                qPrintable(url), kStreamName, seconds, runs);

    std::vector<double> reference, ours;
    int status = 0;
    for (int run = 1; run <= runs && status == 0; ++run) {
        Samples r;
        r.publisher = &publisher;
        const bool referenceOk = measureReference(url, seconds, r);
        printRun("reference (ffmpeg -fflags nobuffer -flags low_delay)", run, r);
        Samples o;
        o.publisher = &publisher;
        const bool oursOk = measureOurs(url, seconds, o);
        printRun("ours (player + surface)", run, o);
        if (!referenceOk || !oursOk || r.latencyMs.empty() || o.latencyMs.empty() || !publisher.running())
            status = 1;
        reference.insert(reference.end(), r.latencyMs.begin(), r.latencyMs.end());
        ours.insert(ours.end(), o.latencyMs.begin(), o.latencyMs.end());
    }
    publisher.stop();
    bench::stopPublisher(server);
    if (status != 0) {
        std::fprintf(stderr, "a side showed no readable pictures\n");
        return status;
    }
    const double rm = bench::median(reference), r95 = bench::percentile(reference, 0.95);
    const double om = bench::median(ours), o95 = bench::percentile(ours, 0.95);
    std::printf("reference: median %.1f ms, p95 %.1f ms; ours: median %.1f ms, p95 %.1f ms; ratio %.2fx (p95 %.2fx)\n",
                rm, r95, om, o95, om / rm, o95 / r95);
    return 0;
}
