#pragma once

#include "platform/net/NetStream.h"
#include "platform/value/Value.h"

#include <functional>

// Watches a played live stream for a stall and says when to play it again. The room's task
// tick drives it: `tick` turns ticks into watch calls (one per 500 ms whatever the tick's
// period), and every 13th watch call checks the stream's statistics. A stall that lasts 19
// checks in a row asks for a replay; on a single server, once three such replays have happened,
// 121 checks in a row. On a server list only streams whose last metadata says hasCamera "true"
// (the text) are checked; on a single server only those whose last received record has a true
// hasCamera.
class StallWatch
{
public:
    // `startResetsReplays`: whether a new start of the stream forgets the replays made so far.
    explicit StallWatch(bool startResetsReplays) : m_startResetsReplays(startResetsReplays) {}

    // The watch runs from the stream's start until a stop.
    bool isRunning() const { return m_running; }
    void setRunning(bool on) { m_running = on; }
    // The stream reported its start: the watch runs.
    void streamStarted();
    // A (re)start was asked for: the counts begin again.
    void resetCounts();
    // The stream stopped: the watch pauses and its call count begins again.
    void stopped();

    // One task tick of `taskDelayMs`: whether a watch call is due now.
    bool tick(int taskDelayMs);
    // One watch call: whether a stream is held, its statistics, the last metadata record it
    // delivered and whether the play address is a server list; true: replay the stream now.
    // The statistics are read only for a check.
    using Stats = std::function<platform::net::NetStream::Info()>;
    bool watch(bool hasStream, const Stats &stats, const platform::Value &lastRecord, bool cluster);

    int activityCount() const { return m_activityCount; }
    int videoErrorCount() const { return m_videoErrorCount; }
    int rePlayCount() const { return m_rePlayCount; }

    static constexpr int kCheckEvery = 13;

private:
    bool check(const platform::net::NetStream::Info &stats, const platform::Value &lastRecord, bool cluster);

    bool m_startResetsReplays;
    bool m_running = false;
    int m_cntExcuteTime = 0;
    int m_activityCount = 0;
    int m_videoErrorCount = 0;
    int m_rePlayCount = 0;
};
