/*
 * Checks a bitmap that is scaled in nine parts: the corners keep their size and the centre takes
 * up the difference. A bitmap is created from an image and a grid rectangle, which is completed or
 * refused at that point; later changes of size or scale show in the rendered result. Locking holds
 * rendering back until the lock is released.
 */
#include "common/Scale9Bitmap.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A source whose columns are coloured by region: left 5 px red, centre 30 px green, right 5 px blue.
QImage columns()
{
    QImage img(40, 30, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            img.setPixel(x, y, x < 5 ? 0xFFFF0000 : x < 35 ? 0xFF00FF00 : 0xFF0000FF);
    return img;
}

TEST(Scale9Bitmap, StretchesTheCentreAndKeepsTheCorners)
{
    auto bmp = Scale9Bitmap::create(columns(), QRectF(5, 5, 30, 20));
    ASSERT_TRUE(bmp);
    bmp->setWidth(100);
    const QImage &out = bmp->result();
    // The two 5 pixel borders stay, so the centre grows from 30 to 100 - 10 = 90 and fills columns
    // 5 to 94.
    ASSERT_EQ(out.size(), QSize(100, 30));
    EXPECT_EQ(out.pixel(0, 15), 0xFFFF0000u);
    EXPECT_EQ(out.pixel(4, 15), 0xFFFF0000u);
    EXPECT_EQ(out.pixel(5, 15), 0xFF00FF00u);
    EXPECT_EQ(out.pixel(94, 15), 0xFF00FF00u);
    EXPECT_EQ(out.pixel(95, 15), 0xFF0000FFu);
    EXPECT_EQ(out.pixel(99, 15), 0xFF0000FFu);
    EXPECT_DOUBLE_EQ(bmp->innerWidth(), 90);
}

TEST(Scale9Bitmap, GridWithoutSizeGetsACentredCentre)
{
    auto bmp = Scale9Bitmap::create(QImage(60, 40, QImage::Format_ARGB32), QRectF(10, 8, 0, 0));
    ASSERT_TRUE(bmp);
    // The margins are mirrored: 60 - 2 * 10 = 40 wide and 40 - 2 * 8 = 24 high.
    EXPECT_EQ(bmp->scale9Grid(), QRectF(10, 8, 40, 24));
}

TEST(Scale9Bitmap, SizesAreWholeAndAtLeastOne)
{
    auto bmp = Scale9Bitmap::create(columns(), QRectF(5, 5, 30, 20));
    ASSERT_TRUE(bmp);
    const struct { double in; double out; } cases[] = {{0, 1}, {-5, 1}, {std::nan(""), 1}, {12.5, 13}, {80, 80}};
    for (const auto &c : cases) {
        bmp->setWidth(c.in);
        EXPECT_EQ(bmp->width(), c.out) << c.in;
    }
    bmp->setScaleX(2);
    // The scale refers to the source's width, 2 * 40 = 80, and not to the 80 set last, which would
    // give 160.
    EXPECT_EQ(bmp->width(), 80);
    EXPECT_EQ(bmp->scaleX(), 2);
}

TEST(Scale9Bitmap, LockingRendersOnceAtTheEnd)
{
    auto bmp = Scale9Bitmap::create(columns(), QRectF(5, 5, 30, 20));
    ASSERT_TRUE(bmp);
    const int before = bmp->renderCount();
    bmp->setLocked(true);
    // Locks are not counted: one unlock ends both.
    bmp->setLocked(true);
    bmp->setWidth(70);
    bmp->setHeight(50);
    bmp->setLocked(false);
    EXPECT_EQ(bmp->renderCount(), before + 1);
    EXPECT_EQ(bmp->result().size(), QSize(70, 50));
}

TEST(Scale9Bitmap, GridsThatDoNotFitAreRefusedWithTheirReason)
{
    // In the third and fourth rows the missing size is worked out first, 40 - 2 * 20 = 0, and then
    // refused. A fractional grid that fits is accepted.
    const struct { QSize source; QRectF grid; const char *error; } cases[] = {
        {{40, 40}, QRectF(30, 0, 20, 10), "Grid width exceeds bitmapdata width (40 < left[30] + width[20])"},
        {{40, 40}, QRectF(0, 30, 10, 20), "Grid height exceeds bitmapdata height (40 < top[30] + height[20])"},
        {{40, 40}, QRectF(20, 5, 0, 10), "Grid width must be greater than zero (width: 0)"},
        {{40, 40}, QRectF(5, 20, 10, 0), "Grid height must be greater than zero (height: 0)"},
        {{40, 40}, QRectF(2.5, 0, 20, 10), ""},
    };
    for (const auto &c : cases) {
        QString error;
        auto bmp = Scale9Bitmap::create(QImage(c.source, QImage::Format_ARGB32), c.grid, &error);
        EXPECT_EQ(error, QString(c.error));
        EXPECT_EQ(bmp == nullptr, error.size() > 0);
    }
}

TEST(Scale9Bitmap, TargetSmallerThanTheCornersDoesNotFail)
{
    auto bmp = Scale9Bitmap::create(columns(), QRectF(5, 5, 30, 20));
    ASSERT_TRUE(bmp);
    // Both sizes are below the 5 + 5 = 10 the borders need, which leaves nothing for the centre.
    bmp->setWidth(6);
    bmp->setHeight(3);
    EXPECT_EQ(bmp->result().size(), QSize(6, 3));
}

} // namespace
