// A server that floods the client with pings as fast as the system takes them.
//
//   bench_ping_flood [--seconds 10] [--no-read]
//
// The server runs on a thread of its own (the test server), so it keeps sending while the
// client's thread is busy, as a remote server does; it keeps about a megabyte waiting in its
// socket and, with --no-read, never reads the client's answers. The client is one connection
// on this (the interface) thread. Every 100 ms it prints the pings taken so far and the
// process's memory; at the end the memory before the flood, its peak and the end, the most the
// connection held of the server's bytes at once, and how late a 10-ms timer on the client's
// thread fired at worst (the interface's lag).

#include "platform/net/NetConnection.h"
#include "serverlib/ServerThread.h"
#include "serverlib/TestServerConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

using namespace platform;

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int seconds = 10;
    const int at = int(args.indexOf(QStringLiteral("--seconds")));
    if (at > 0 && at + 1 < args.size())
        seconds = args.at(at + 1).toInt();
    const bool reads = !args.contains(QStringLiteral("--no-read"));

    serverlib::ServerThread server;
    if (!server.isListening()) {
        std::fprintf(stderr, "the server does not listen\n");
        return 1;
    }
    net::NetConnection connection;
    connection.connect(server.rtmpUrl(QStringLiteral("app")));
    QElapsedTimer wait;
    wait.start();
    while (!connection.isConnected() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!connection.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    const qint64 baseKb = statusKb("VmRSS:");
    const quint64 baseBytes = connection.bytesReceived();

    // The flood: whenever less than a megabyte waits in the server's socket, another burst.
    server.run([reads](serverlib::RtmpTestServer &s) {
        serverlib::TestServerConnection *peer = s.lastConnection();
        if (!reads)
            peer->stopReading();
        const QByteArray burst = serverlib::pingRequests(16 * 1024);
        auto *pump = new QTimer(&s);
        QObject::connect(pump, &QTimer::timeout, &s, [peer = QPointer(peer), burst] {
            while (peer && peer->isOpen() && peer->unsentBytes() < 1024 * 1024)
                peer->sendRawBytes(burst);
        });
        pump->start(0);
    });

    qint64 worstLagMs = 0;
    QElapsedTimer run;
    run.start();
    qint64 lastTick = 0;
    QTimer lag;
    QObject::connect(&lag, &QTimer::timeout, [&] {
        const qint64 now = run.elapsed();
        worstLagMs = std::max(worstLagMs, now - lastTick - 10);
        lastTick = now;
    });
    lag.start(10);
    // Pings taken so far (a closed connection's count is gone: the last one seen stays).
    quint64 pings = 0;
    const auto count = [&] {
        if (connection.isConnected())
            pings = (connection.bytesReceived() - baseBytes) / 18;
        return (unsigned long long)pings;
    };
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        std::printf("%6.1f s  %12llu pings  RSS %6lld MB\n", run.elapsed() / 1000.0, count(), statusKb("VmRSS:") / 1024);
    });
    report.start(100);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();

    const bool up = connection.isConnected();
    count();
    connection.close();
    std::printf("server %s; %llu pings in %d s; connection %s\n", reads ? "reads" : "does not read",
                (unsigned long long)pings, seconds, up ? "up" : "closed");
    std::printf("memory before %lld MB, peak %lld MB, end %lld MB; most input held at once %lld KB; worst lag %lld ms\n",
                baseKb / 1024, statusKb("VmHWM:") / 1024, statusKb("VmRSS:") / 1024,
                (long long)(connection.mostInputHeld() / 1024), (long long)worstLagMs);
    return 0;
}
