// CPU per megabyte received by a NetStream: plays one stream from a media server through
// NetConnection and NetStream (the chunk reader, message routing, statistics and the
// audio/video signals a player listens to) until the stream ends, then prints the bytes of
// media received and the process's CPU time per MB.
//
//   bench_stream_receive rtmp://host:port/app/stream
//
// The stream should come as fast as the server can send it (a recorded stream and a large
// buffer time, which this player asks for), so that the run measures work, not waiting.
// tools/bench/stream-server starts nginx-rtmp with such streams and prints the commands that
// compare this player with the ffmpeg command line reading the same stream.

#include "BenchSupport.h"

#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using platform::Value;
using namespace platform::net;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_stream_receive rtmp://host:port/app/stream\n");
        return 2;
    }
    const QString url = QString::fromLocal8Bit(argv[1]);
    const qsizetype cut = url.lastIndexOf(QLatin1Char('/'));
    const QString app_url = url.left(cut);
    const QString name = url.mid(cut + 1);

    NetConnection connection;
    NetStream *stream = nullptr;
    qint64 bytes = 0;
    qint64 messages = 0;
    int exitCode = 1;
    const double cpuAtStart = bench::processCpuSeconds();
    const auto finish = [&](int code) {
        exitCode = code;
        QCoreApplication::quit();
    };
    QObject::connect(&connection, &NetConnection::netStatus, [&](const Value &info) {
        const QString code = info.get(QStringLiteral("code")).toString();
        if (code != QLatin1String("NetConnection.Connect.Success")) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(code), qPrintable(info.get(QStringLiteral("description")).toString()));
            finish(bytes > 0 ? 0 : 1);
            return;
        }
        stream = new NetStream(&connection, &connection);
        stream->setBufferTime(3600);
        const auto count = [&](quint32, const QByteArray &body) {
            bytes += body.size();
            ++messages;
        };
        QObject::connect(stream, &NetStream::audioReceived, count);
        QObject::connect(stream, &NetStream::videoReceived, count);
        QObject::connect(stream, &NetStream::netStatus, [&](const Value &status) {
            const QString streamCode = status.get(QStringLiteral("code")).toString();
            if (streamCode == QLatin1String("NetStream.Play.Stop") || streamCode == QLatin1String("NetStream.Play.Complete")
                || streamCode == QLatin1String("NetStream.Play.UnpublishNotify"))
                finish(0);
            else if (streamCode.contains(QLatin1String("Failed")) || streamCode.contains(QLatin1String("NotFound")))
                finish(1);
        });
        // A recorded stream's end also comes as a data message.
        QObject::connect(stream, &NetStream::dataReceived, [&](const QString &handler, const QList<Value> &arguments) {
            if (handler == QLatin1String("onPlayStatus")
                && arguments.value(0).get(QStringLiteral("code")).toString() == QLatin1String("NetStream.Play.Complete"))
                finish(0);
        });
        stream->play(name);
    });
    connection.connect(app_url);
    QCoreApplication::exec();
    const double cpu = bench::processCpuSeconds() - cpuAtStart;
    const double megabytes = double(bytes) / 1e6;
    std::printf("%lld media messages, %.1f MB, %.3f s CPU, %.1f ms CPU per MB\n", (long long)messages, megabytes, cpu,
                megabytes > 0 ? cpu * 1000 / megabytes : 0.0);
    return exitCode;
}
