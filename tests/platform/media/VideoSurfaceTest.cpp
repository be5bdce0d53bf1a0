#include "support/EventCount.h"
#include "support/PaintCount.h"
#include "support/WaitUntil.h"

#include "platform/device/FakeClock.h"
#include "platform/media/RepaintPacer.h"
#include "platform/media/VideoSurface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace platform::media;
using platform::device::ClockScope;
using platform::device::FakeClock;
using testsupport::EventCount;
using testsupport::PaintCount;
using testsupport::waitUntil;

namespace {

QImage filled(QImage::Format format, QColor colour)
{
    QImage image(160, 120, format);
    image.fill(colour);
    return image;
}

} // namespace

// A played picture covers its surface: a new one repaints the surface alone, not the view's
// frame and backgrounds beneath it, while before the first picture, under a picture with
// transparency and after a clear, what lies beneath shows through.
TEST(VideoSurfaceTest, ANewPictureRepaintsOnlyTheSurfaceUnlessSomethingShowsThrough)
{
    QWidget holder;
    holder.resize(160, 120);
    auto *surface = new VideoSurface(&holder);
    surface->setGeometry(holder.rect());
    PaintCount beneath(&holder);
    PaintCount painted(surface);
    holder.show();
    ASSERT_TRUE(waitUntil([&] { return painted.count > 0; }));

    const auto paintsBeneath = [&](auto change) {
        beneath.count = painted.count = 0;
        change();
        EXPECT_TRUE(waitUntil([&] { return painted.count > 0; }));
        return beneath.count > 0;
    };
    EXPECT_TRUE(paintsBeneath([&] { surface->update(); }));    // no picture yet
    paintsBeneath([&] { surface->showPicture(filled(QImage::Format_RGB32, Qt::red)); });
    EXPECT_FALSE(paintsBeneath([&] { surface->showPicture(filled(QImage::Format_RGB32, Qt::blue)); }));
    EXPECT_FALSE(paintsBeneath([&] { surface->showPicture(filled(QImage::Format_RGB32, Qt::green)); }));
    EXPECT_TRUE(paintsBeneath([&] { surface->showPicture(filled(QImage::Format_ARGB32, Qt::transparent)); }));
    surface->showPicture(filled(QImage::Format_RGB32, Qt::red));
    EXPECT_TRUE(paintsBeneath([&] { surface->clear(); }));
}

// Cells of a wall get their pictures at their own moments: the first picture after a quiet
// beat is painted at once, and the new pictures of the others that come within that beat are
// painted together in one pass at its end, not one pass per picture.
TEST(VideoSurfaceTest, NewPicturesOfSeveralSurfacesWithinABeatArePaintedInOnePass)
{
    FakeClock clock;
    ClockScope scope(&clock);
    // Well past any paint the program's pacer made on the system clock before.
    clock.advance(3'600'000);
    QWidget window;
    window.resize(320, 120);
    std::vector<VideoSurface *> surfaces;
    for (int k = 0; k < 3; ++k) {
        surfaces.push_back(new VideoSurface(&window));
        surfaces.back()->setGeometry(k * 100, 0, 100, 120);
    }
    window.show();
    for (VideoSurface *surface : surfaces)
        surface->showPicture(filled(QImage::Format_RGB32, Qt::red));
    PaintCount painted(surfaces.back());
    ASSERT_TRUE(waitUntil([&] { return painted.count > 0; }));

    EventCount passes(&window, QEvent::UpdateRequest);
    std::vector<std::unique_ptr<PaintCount>> paints;
    for (VideoSurface *surface : surfaces) {
        paints.push_back(std::make_unique<PaintCount>(surface));
        surface->showPicture(filled(QImage::Format_RGB32, Qt::blue));
        // The next picture comes a little later, after the event loop had its turn, as from
        // another stream.
        QCoreApplication::sendPostedEvents();
        clock.advance(5);
    }
    EXPECT_EQ(paints[0]->count, 1);
    EXPECT_EQ(paints[1]->count + paints[2]->count, 0);
    EXPECT_EQ(passes.count, 1);
    clock.advance(RepaintPacer::kBeatMs - 15);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(paints[1]->count, 1);
    EXPECT_EQ(paints[2]->count, 1);
    EXPECT_EQ(passes.count, 2);
    EXPECT_EQ(surfaces.back()->picture().pixelColor(0, 0), QColor(Qt::blue));
}
