// The stall watch of the played live streams: when a stalled stream is played again.
#include "view/share/StallWatch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Info = platform::net::NetStream::Info;

// Stalled means no sound, no video and no frames. The stream's own metadata is separate, as only
// the server-list cases depend on it.
Info stats(bool stalled, const platform::Value &metaData = platform::Value::object())
{
    Info info;
    info.audioBytesPerSecond = stalled ? 0 : 800;
    info.videoBytesPerSecond = stalled ? 0 : 4000;
    info.currentFps = stalled ? 0 : 15;
    info.metaData = metaData;
    return info;
}

// Takes a Value and not a bool, so that cases can pass a Boolean, a text or a number.
platform::Value withCamera(const platform::Value &hasCamera)
{
    return platform::Value::object().set("hasCamera", hasCamera);
}

// Runs `count` checks (13 watch calls each) and returns how many of them asked for a replay.
int checks(StallWatch &watch, int count, const Info &info, const platform::Value &last, bool cluster = false)
{
    int replays = 0;
    // The loop runs on past a replay, so one call can count several. With 13 calls to a check, 19
    // checks are 247 calls.
    for (int i = 0; i < count * StallWatch::kCheckEvery; ++i)
        replays += watch.watch(true, [&] { return info; }, last, cluster) ? 1 : 0;
    return replays;
}

const platform::Value kCamera = withCamera(true);

TEST(StallWatchTest, NineteenStalledChecksInARowReplayAndAHealthyOneStartsAgain)
{
    StallWatch watch(true);
    EXPECT_EQ(checks(watch, 18, stats(true), kCamera), 0);
    // One healthy check clears the 18 stalled ones before it. Without that, the first check of the
    // next run would already be the nineteenth.
    EXPECT_EQ(checks(watch, 1, stats(false), kCamera), 0);
    EXPECT_EQ(checks(watch, 18, stats(true), kCamera), 0);
    EXPECT_EQ(checks(watch, 1, stats(true), kCamera), 1);
    EXPECT_EQ(watch.videoErrorCount(), 0);
    EXPECT_EQ(watch.rePlayCount(), 1);
}

// 3 * 19 = 57 stalled checks give three replays. From then on 120 checks give none and the 121st
// gives the fourth.
TEST(StallWatchTest, AfterThreeReplaysOnASingleServerTheLimitIs121UntilAStartForgetsThem)
{
    for (const bool startResets : {true, false}) {
        StallWatch watch(startResets);
        EXPECT_EQ(checks(watch, 3 * 19, stats(true), kCamera), 3);
        EXPECT_EQ(checks(watch, 120, stats(true), kCamera), 0);
        EXPECT_EQ(checks(watch, 1, stats(true), kCamera), 1);
        // Follows the fourth replay, so the raised limit is in force; whether 19 checks are enough
        // again depends only on the constructor's flag.
        watch.streamStarted();
        // The screen share forgets its replays at a start; the handwriting pads never do.
        EXPECT_EQ(checks(watch, 19, stats(true), kCamera), startResets ? 1 : 0) << startResets;
    }
}

// On a single server the camera is looked up in the last record passed in, on a server list in the
// stream's own metadata. The single server skips a missing or false hasCamera but takes a text or
// a 1; the server list takes the text true and not the Boolean.
TEST(StallWatchTest, WhatCountsAsStalledAndWhichStreamsAreChecked)
{
    struct Case
    {
        const char *name;
        bool cluster;
        Info info;
        platform::Value last;
        bool replays;
    };
    // Video and frames stand still while 500 bytes of sound arrive each second: healthy on a
    // single server, stalled on a server list.
    Info soundOnly = stats(true);
    soundOnly.audioBytesPerSecond = 500;
    Info fpsUnknown = stats(true);
    // A frame rate that is not a number must not pass for a running picture.
    fpsUnknown.currentFps = std::nan("");
    const Case cases[] = {
        {"single server, stalled", false, stats(true), kCamera, true},
        {"single server, no record yet", false, stats(true), platform::Value::object(), false},
        {"single server, hasCamera false", false, stats(true), withCamera(false), false},
        {"single server, hasCamera text", false, stats(true), withCamera("yes"), true},
        {"single server, hasCamera 1", false, stats(true), withCamera(1), true},
        {"single server, sound still comes", false, soundOnly, kCamera, false},
        {"single server, frame rate unknown", false, fpsUnknown, kCamera, true},
        {"server list, hasCamera text true", true, stats(true, withCamera("true")), {}, true},
        {"server list, hasCamera Boolean", true, stats(true, withCamera(true)), kCamera, false},
        {"server list, sound does not count", true, [&] { Info i = soundOnly; i.metaData = withCamera("true"); return i; }(),
         {}, true},
    };
    for (const Case &c : cases) {
        // A new watch for each case, since the error and replay counts would carry over and move
        // the limit.
        StallWatch watch(true);
        EXPECT_EQ(checks(watch, 19, c.info, c.last, c.cluster), c.replays ? 1 : 0) << c.name;
    }
}

// Ticks add up until 500 ms are reached, so two of 250 make one call, and none count before the
// stream has started.
TEST(StallWatchTest, TicksBecomeWatchCallsEvery500Ms)
{
    StallWatch watch(true);
    EXPECT_FALSE(watch.tick(500));      // not running
    watch.streamStarted();
    EXPECT_TRUE(watch.tick(500));
    EXPECT_FALSE(watch.tick(250));
    EXPECT_TRUE(watch.tick(250));
    // Without a stream the calls count on but nothing is checked.
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(watch.watch(false, [] { return stats(true); }, kCamera, false));
    // Twenty calls go past the thirteenth, where a check would fall, so the count is seen to run
    // on through it.
    EXPECT_EQ(watch.activityCount(), 20);
    watch.stopped();
    EXPECT_EQ(watch.activityCount(), 0);
    EXPECT_FALSE(watch.isRunning());
}

} // namespace
