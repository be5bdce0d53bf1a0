#pragma once

// Small helpers shared by the benchmarks that play live streams from tools/bench/publish-streams.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <vector>

namespace bench {

// Runs the event loop until `done` holds or `timeoutMs` passes; false on time-out.
inline bool spinUntil(const std::function<bool()> &done, int timeoutMs, int sleepMs = 5)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (sleepMs > 0)
            QThread::msleep(sleepMs);
    }
    return true;
}

// The CPU seconds (user and system) this process has used so far.
inline double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The value after `--name` on the command line, or `fallback` when it is not given.
inline QString option(const QStringList &arguments, const QString &name, const QString &fallback)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--") + name);
    return at > 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}

inline void spinFor(int ms)
{
    spinUntil([] { return false; }, ms);
}

// The value below which `fraction` of the values lie (nearest rank); 0.5 gives the median.
inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (fraction == 0.5)
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    const size_t rank = size_t(std::ceil(fraction * double(n)));
    return values[std::clamp<size_t>(rank, 1, n) - 1];
}

inline double median(std::vector<double> values)
{
    return percentile(std::move(values), 0.5);
}

// Starts tools/bench/publish-streams with `arguments` and returns the rtmp URL of its "live"
// application once it says READY; empty when it did not start.
inline QString startPublisher(QProcess &publisher, const QString &script, const QStringList &arguments)
{
    publisher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    publisher.start(script, arguments);
    QString line;
    const bool ready = spinUntil([&] {
        while (publisher.canReadLine()) {
            line = QString::fromUtf8(publisher.readLine()).trimmed();
            if (line.startsWith(QLatin1String("READY ")))
                return true;
        }
        return publisher.state() == QProcess::NotRunning;
    }, 180000);
    if (!ready || !line.startsWith(QLatin1String("READY "))) {
        std::fprintf(stderr, "the stream publisher did not start\n");
        return {};
    }
    return line.section(QLatin1Char(' '), 1, 1);
}

inline void stopPublisher(QProcess &publisher)
{
    if (publisher.state() != QProcess::NotRunning) {
        publisher.terminate();
        publisher.waitForFinished(10000);
    }
}

} // namespace bench
