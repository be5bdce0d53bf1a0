#include "support/PaintCount.h"
#include "support/WaitUntil.h"

#include "platform/media/VideoSurface.h"

#include <QEvent>
#include <QImage>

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
