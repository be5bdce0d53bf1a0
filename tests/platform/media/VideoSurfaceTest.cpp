#include "support/PaintCount.h"
#include "support/WaitUntil.h"

#include "platform/media/RepaintPacer.h"
#include "platform/media/VideoSurface.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace platform::media;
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

// Cells of a wall get their pictures at their own moments; the window paints the new pictures
// of all of them in one pass, not one pass per picture.
TEST(VideoSurfaceTest, NewPicturesOfSeveralSurfacesArePaintedInOnePass)
{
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
    PaintCount painted(surfaces.front());
    ASSERT_TRUE(waitUntil([&] { return painted.count > 0; }));

    struct Passes : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::UpdateRequest ? 1 : 0;
            return false;
        }
    } passes;
    window.installEventFilter(&passes);
    std::vector<std::unique_ptr<PaintCount>> paints;
    QElapsedTimer delivering;
    delivering.start();
    for (VideoSurface *surface : surfaces) {
        paints.push_back(std::make_unique<PaintCount>(surface));
        surface->showPicture(filled(QImage::Format_RGB32, Qt::blue));
        // The next picture comes after the event loop had its turn, as from another stream.
        QCoreApplication::processEvents();
    }
    const bool withinOneBeat = delivering.elapsed() < RepaintPacer::kBeatMs;
    EXPECT_TRUE(waitUntil([&] {
        return std::all_of(paints.cbegin(), paints.cend(), [](const auto &paint) { return paint->count > 0; });
    }));
    if (withinOneBeat) {
        EXPECT_EQ(passes.count, 1);
    }
    EXPECT_EQ(surfaces.back()->picture().pixelColor(0, 0), QColor(Qt::blue));
}
