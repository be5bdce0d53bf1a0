#include "support/EventCount.h"
#include "support/PaintCount.h"
#include "support/WaitUntil.h"

#include "platform/device/FakeClock.h"
#include "platform/media/RepaintPacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using platform::device::ClockScope;
using platform::device::FakeClock;
using platform::media::RepaintPacer;
using testsupport::EventCount;
using testsupport::PaintCount;
using testsupport::waitUntil;

namespace {

struct Arrival
{
    int ms;
    char cell;
};

struct PacingCase
{
    const char *name;
    std::vector<Arrival> arrivals;
    // For each moment some cells were painted at: those cells, in one painting pass.
    std::map<int, std::string> painted;
};

} // namespace

// A picture that comes while no beat runs is painted at once; those that come within a beat of
// the last paint are painted together at that beat's end, so the window never paints more than
// once a beat.
TEST(RepaintPacerTest, PaintsAtOnceOutsideABeatAndGathersThePicturesWithinOne)
{
    const std::vector<PacingCase> cases = {
        {"a lone stream at 15 pictures a second", {{0, 'a'}, {66, 'a'}, {133, 'a'}}, {{0, "a"}, {66, "a"}, {133, "a"}}},
        {"cells of a wall within a beat", {{0, 'a'}, {5, 'b'}, {10, 'c'}, {12, 'b'}}, {{0, "a"}, {16, "bc"}}},
        {"a picture within a beat of the gathered paint", {{0, 'a'}, {5, 'b'}, {20, 'c'}, {50, 'd'}},
         {{0, "a"}, {16, "b"}, {32, "c"}, {50, "d"}}},
        {"a picture a whole beat after the last paint", {{0, 'a'}, {16, 'b'}, {31, 'c'}}, {{0, "a"}, {16, "b"}, {32, "c"}}},
        {"the same cell twice in a beat", {{0, 'a'}, {1, 'a'}, {2, 'a'}, {3, 'b'}}, {{0, "a"}, {16, "ab"}}},
    };
    for (const PacingCase &c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        ClockScope scope(&clock);
        RepaintPacer pacer;
        QWidget window;
        window.resize(400, 100);
        std::map<char, QWidget *> cells;
        std::map<char, std::unique_ptr<PaintCount>> paints;
        for (char cell : std::string("abcd")) {
            cells[cell] = new QWidget(&window);
            cells[cell]->setGeometry((cell - 'a') * 100, 0, 100, 100);
            paints[cell] = std::make_unique<PaintCount>(cells[cell]);
        }
        window.show();
        ASSERT_TRUE(waitUntil([&] { return paints['d']->count > 0; }));
        EventCount passes(&window, QEvent::UpdateRequest);
        for (auto &[cell, paint] : paints)
            paint->count = 0;

        std::map<int, std::string> painted;
        int paintingPasses = 0;
        const int end = c.arrivals.back().ms + RepaintPacer::kBeatMs;
        for (int ms = 0; ms <= end; ++ms) {
            if (ms > 0)
                clock.advance(1);
            for (const Arrival &arrival : c.arrivals)
                if (arrival.ms == ms)
                    pacer.request(cells[arrival.cell]);
            passes.count = 0;
            QCoreApplication::sendPostedEvents();
            for (auto &[cell, paint] : paints) {
                if (paint->count > 0)
                    painted[ms] += cell;
                paint->count = 0;
            }
            EXPECT_LE(passes.count, 1) << "at " << ms << " ms";
            paintingPasses += passes.count;
        }
        EXPECT_EQ(painted, c.painted);
        EXPECT_EQ(paintingPasses, int(c.painted.size()));
    }
}

// Pictures decoded on other threads: the first one after a quiet beat wakes the interface
// thread at once; those that come within the beat that follows wake it no more, and the beat's
// end delivers all of them together. A feed whose receiver is gone delivers nothing.
TEST(RepaintPacerTest, FeedsWakeTheInterfaceThreadOnceABeatForAllTheirPictures)
{
    FakeClock clock;
    ClockScope scope(&clock);
    RepaintPacer pacer;
    EventCount wakes(&pacer, QEvent::MetaCall);
    QWidget window;
    window.resize(300, 100);
    std::vector<QWidget *> cells;
    std::vector<std::shared_ptr<RepaintPacer::Feed>> feeds;
    std::string delivered;
    auto gone = std::make_unique<QObject>();
    for (int k = 0; k < 3; ++k) {
        cells.push_back(new QWidget(&window));
        cells.back()->setGeometry(k * 100, 0, 100, 100);
        feeds.push_back(pacer.addFeed(k < 2 ? static_cast<QObject *>(&window) : gone.get(), [&, k] {
            delivered += char('a' + k);
            pacer.request(cells[k]);
        }));
    }
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));
    const auto fromAnotherThread = [&](std::initializer_list<int> which) {
        std::thread thread([&] {
            for (int k : which)
                RepaintPacer::wake(feeds[k]);
        });
        thread.join();
    };

    fromAnotherThread({0});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, "a");
    EXPECT_EQ(wakes.count, 1);
    clock.advance(3);
    fromAnotherThread({1});     // within the beat of the paint of a: a wake, and a beat begins
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(wakes.count, 2);
    clock.advance(5);
    fromAnotherThread({0, 0, 1, 2});    // within that beat: no wake
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(wakes.count, 2);
    gone.reset();
    clock.advance(RepaintPacer::kBeatMs - 8);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, "abab");
    // The beat after one that painted collects too: a picture within it wakes nothing.
    clock.advance(4);
    fromAnotherThread({1});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(wakes.count, 2);
    clock.advance(RepaintPacer::kBeatMs - 4);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, "ababb");
    // A beat that found nothing ends: the next picture wakes the interface thread at once.
    clock.advance(RepaintPacer::kBeatMs);
    QCoreApplication::sendPostedEvents();
    fromAnotherThread({0});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(wakes.count, 3);
    EXPECT_EQ(delivered, "ababba");
}

// A beat whose clock stands still (a test's fake clock nobody advances) never ends: a picture
// whose wake came within it, left to its end, is delivered on real time all the same, and so is
// each next one (its feed wakes no more until the waiting picture is taken).
TEST(RepaintPacerTest, ABeatWhoseClockStandsStillHoldsNoPictureBack)
{
    FakeClock clock;
    ClockScope scope(&clock);
    RepaintPacer pacer;
    QWidget window;
    window.resize(100, 100);
    auto *cell = new QWidget(&window);
    cell->setGeometry(0, 0, 100, 100);
    int delivered = 0;
    const auto feed = pacer.addFeed(&window, [&] {
        ++delivered;
        pacer.request(cell);
    });
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));
    const auto wakeFromAnotherThread = [&] { std::thread([&] { RepaintPacer::wake(feed); }).join(); };

    wakeFromAnotherThread();
    QCoreApplication::sendPostedEvents();
    clock.advance(3);
    wakeFromAnotherThread();    // painted within a beat of the last paint: a beat begins
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(delivered, 2);
    for (int next = 3; next <= 5; ++next) {
        wakeFromAnotherThread();
        EXPECT_TRUE(waitUntil([&] { return delivered == next; }, 2000)) << next;
    }
}
