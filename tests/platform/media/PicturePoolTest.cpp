#include "platform/media/PicturePool.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using platform::media::PicturePool;

namespace {

const uchar *memoryOf(const QImage &picture)
{
    return picture.constBits();
}

} // namespace

// A picture's memory is used again only once every copy of the picture is gone (the one on
// show included), and whichever thread drops the last copy.
TEST(PicturePoolTest, MemoryComesBackWhenTheLastCopyOfAPictureGoes)
{
    PicturePool pool;
    const QSize size(250, 140);
    QImage first = pool.take(size, QImage::Format_RGB32);
    ASSERT_FALSE(first.isNull());
    const uchar *memory = memoryOf(first);
    QImage shown = first;
    first = QImage();
    const QImage second = pool.take(size, QImage::Format_RGB32);
    EXPECT_NE(memoryOf(second), memory);        // still on show
    std::unique_ptr<QThread> dropper(QThread::create([picture = std::move(shown)]() mutable { picture = QImage(); }));
    dropper->start();
    ASSERT_TRUE(dropper->wait(5000));
    dropper.reset();
    EXPECT_EQ(memoryOf(pool.take(size, QImage::Format_RGB32)), memory);
}

TEST(PicturePoolTest, PicturesHaveAlignedLinesAndANewSizeGetsItsOwnMemory)
{
    PicturePool pool;
    for (const QSize size : {QSize(250, 140), QSize(193, 145), QSize(1, 1)}) {
        QImage picture = pool.take(size, QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), size);
        EXPECT_EQ(reinterpret_cast<quintptr>(picture.constBits()) % 64, 0u);
        EXPECT_EQ(picture.bytesPerLine() % 64, 0);
        EXPECT_GE(picture.bytesPerLine(), size.width() * 4);
        picture.fill(Qt::red);   // the whole picture is writable
        EXPECT_EQ(picture.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::red));
    }
    EXPECT_TRUE(pool.take(QSize(0, 10), QImage::Format_RGB32).isNull());
}

// Pictures still on show when their stream's pool goes (the player was replaced) stay whole,
// and their memory is freed with them.
TEST(PicturePoolTest, PicturesOutliveTheirPool)
{
    QImage kept;
    {
        PicturePool pool;
        kept = pool.take(QSize(64, 48), QImage::Format_RGB32);
        kept.fill(Qt::blue);
        QImage given = pool.take(QSize(64, 48), QImage::Format_RGB32);
        given = QImage();       // back in the pool, freed with it
    }
    EXPECT_EQ(kept.pixelColor(63, 47), QColor(Qt::blue));
    kept.fill(Qt::green);
    kept = QImage();
}
