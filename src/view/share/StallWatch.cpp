/*
 * Turns a steady tick into spaced checks of a played stream and answers when it should be played
 * again. A true from `tick` is the caller's cue for `watch`, which hands every 13th call at the
 * earliest to `check`. Consecutive stalled checks add up in one counter, and any healthy check
 * clears it. Replays counted on a single server raise the limit for later ones.
 */
#include "view/share/StallWatch.h"

#include <cmath>

namespace {

constexpr int kWatchPeriodMs = 500;

// A record's field read as a condition: true, a non-empty text, a number other than 0.
bool truthy(const platform::Value &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isString())
        return !value.toString().isEmpty();
    if (value.isNumeric()) {
        const double n = value.toNumber();
        return n != 0 && !std::isnan(n);
    }
    return value.isObject() || value.isArray();
}

} // namespace

void StallWatch::streamStarted()
{
    m_running = true;
    if (m_startResetsReplays)
        m_rePlayCount = 0;
}

void StallWatch::resetCounts()
{
    m_videoErrorCount = 0;
    m_activityCount = 0;
}

void StallWatch::stopped()
{
    m_running = false;
    m_activityCount = 0;
}

bool StallWatch::tick(int taskDelayMs)
{
    if (!m_running)
        return false;
    ++m_cntExcuteTime;
    // At 200 ms a tick, 400 is too little and the third tick (600) is due. The 64-bit product
    // cannot overflow.
    if (qint64(taskDelayMs) * m_cntExcuteTime < kWatchPeriodMs)
        return false;
    m_cntExcuteTime = 0;
    return true;
}

bool StallWatch::watch(bool hasStream, const Stats &stats, const platform::Value &lastRecord, bool cluster)
{
    ++m_activityCount;
    // Calls without a stream still count, so after 13 of them the first call with a stream checks
    // at once.
    if (!hasStream || m_activityCount < kCheckEvery)
        return false;
    m_activityCount = 0;
    return check(stats(), lastRecord, cluster);
}

bool StallWatch::check(const platform::net::NetStream::Info &stats, const platform::Value &lastRecord, bool cluster)
{
    bool stalled = false;
    int limit = 18;
    if (cluster) {
        const platform::Value hasCamera = stats.metaData.get(QStringLiteral("hasCamera"));
        if (!hasCamera.isString() || hasCamera.toString() != QLatin1String("true"))
            return false;
        stalled = stats.videoBytesPerSecond == 0 && stats.currentFps == 0;
    } else {
        if (!truthy(lastRecord.get(QStringLiteral("hasCamera"))))
            return false;
        stalled = stats.audioBytesPerSecond == 0 && stats.videoBytesPerSecond == 0
                  && (stats.currentFps == 0 || std::isnan(stats.currentFps));
        if (m_rePlayCount > 2)
            limit = 120;
    }
    if (!stalled) {
        m_videoErrorCount = 0;
        return false;
    }
    // The limit itself still passes: with 18, the 19th stalled check asks for the replay.
    if (++m_videoErrorCount <= limit)
        return false;
    m_videoErrorCount = 0;
    if (!cluster)
        ++m_rePlayCount;
    return true;
}
