/*
 * Tests how WhiteBoardUtil loads and shows a page picture in a graphics view: zoom and surface
 * size, fetching pages ahead, progress, retries and refused content. Opening a page queues a fetch
 * in the fixture's fake, and nothing arrives until the test answers it, oldest first. That makes
 * the order of answers part of each test: the page's own fetch comes first, then its retry or the
 * pages ahead. An empty answer counts as a failed fetch.
 */
#include "WhiteBoardFixture.h"

#include "whiteboard/PageImageItem.h"

#include <QGraphicsView>

namespace {

class PageSurfaceTest : public WhiteBoardTest
{
protected:
    void SetUp() override
    {
        WhiteBoardTest::SetUp();
        model->setConverType(QStringLiteral(".png"));
        // The 800 and 600 in the expected surface sizes come from this view size.
        view.resize(800, 600);
        surface = std::make_unique<WhiteBoardUtil>(&view);
    }
    void TearDown() override
    {
        // The surface is released while the view, the model and the fake fetcher are still there.
        surface.reset();
        WhiteBoardTest::TearDown();
    }

    // Opens a page and answers its fetch with a picture of that size.
    void showPage(int width, int height, const QString &address = QStringLiteral("http://files.example/doc_1.png"),
                  int count = 1)
    {
        // With the default count of 1 there are no pages ahead, so the queue holds just this
        // page's fetch and the answer below goes to it.
        surface->openImageFile(QStringLiteral("doc"), address, count);
        answerFetch(pngBytes(width, height));
    }

    QGraphicsView view;
    std::unique_ptr<WhiteBoardUtil> surface;
};

TEST_F(PageSurfaceTest, ZoomTable)
{
    struct Case {
        int imageWidth, imageHeight;      // 0: no picture
        double zoom;
        double scale, width, height;
    };
    // Worked example: 1600 x 1200 in the 800 x 600 view fits at 800 / 1600 = 0.5. Both fit values
    // agree here because picture and view have the same proportions, and a fit keeps the surface
    // at 1600 x 1200. A plain zoom scales the surface, but its width stays at least 800: 400 x 300
    // at 0.5 gives 800 x 150. Without a picture the surface stays 800 x 600 even at 0.25.
    const Case cases[] = {
        {1600, 1200, 1, 1, 1600, 1200},   {1600, 1200, -1, 0.5, 1600, 1200}, {1600, 1200, -2, 0.5, 1600, 1200},
        {1600, 1200, 2, 2, 3200, 2400},   {400, 300, 1, 1, 800, 300},        {400, 300, -1, 1, 800, 300},
        {400, 300, 0.5, 0.5, 800, 150},   {0, 0, -1, 1, 800, 600},           {0, 0, -2, 1, 800, 600},
        {0, 0, 0.25, 0.25, 800, 600},
        // A zoom of 0 or no number would make the page vanish: it shows at 100 %.
        {1600, 1200, 0, 1, 1600, 1200},   {1600, 1200, std::nan(""), 1, 1600, 1200},
        {1600, 1200, -7, 1, 1600, 1200},
    };
    for (const Case &c : cases) {
        surface = std::make_unique<WhiteBoardUtil>(&view);
        // answerFetch() takes the oldest entry, so one left over from an earlier surface would
        // receive this case's picture.
        fetches.clear();
        if (c.imageWidth > 0) {
            showPage(c.imageWidth, c.imageHeight);
            // The unzoomed width is the larger of view and picture: 800 for a 400 pixel picture,
            // 1600 for a 1600 pixel one.
            EXPECT_EQ(surface->defaultWidth(), std::max(800, c.imageWidth));
        } else {
            surface->hideWBImage();
        }
        surface->setZoom(c.zoom);
        const QString label = QStringLiteral("%1x%2 at %3").arg(c.imageWidth).arg(c.imageHeight).arg(c.zoom);
        EXPECT_EQ(surface->scaleFactor(), c.scale) << qPrintable(label);
        EXPECT_EQ(surface->surfaceWidth(), c.width) << qPrintable(label);
        EXPECT_EQ(surface->surfaceHeight(), c.height) << qPrintable(label);
        // The scale has to reach the view's own transform as well, since that is what enlarges the
        // page on screen.
        EXPECT_EQ(view.transform().m11(), c.scale) << qPrintable(label);
    }
}

TEST_F(PageSurfaceTest, PagesAheadAreAWindowOfAtMostThree)
{
    struct Case {
        const char *src;
        int count;
        // 0 leaves the window at three pages. A smaller number narrows it, as 2 does, and a larger
        // one such as 10 is held at three.
        double bufferPage;
        QStringList expected;
    };
    const QString base = QStringLiteral("pages/doc_");
    // The page number is read as a whole number, so page 7 is followed by 8, 9 and 10. An address
    // that does not end in the given ".png", such as .jpg or .PNG, gives no pages.
    const Case cases[] = {
        {"pages/doc_1.png", 5, 0, {base + "2.png", base + "3.png", base + "4.png"}},
        {"pages/doc_1.png", 5, 2, {base + "2.png", base + "3.png"}},
        {"pages/doc_4.png", 5, 0, {}},
        {"pages/doc_5.png", 5, 0, {}},
        {"pages/doc_1.png", 40, 0, {base + "2.png", base + "3.png", base + "4.png"}},
        {"pages/doc_7.png", 40, 10, {base + "8.png", base + "9.png", base + "10.png"}},
        {"pages/doc_1.jpg", 5, 0, {}},
        // A page number that cannot be read counts as 0: nothing is fetched.
        {"pages/doc_x.png", 5, 0, {}},
        {"pages/doc_1.PNG", 3, 0, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WhiteBoardUtil::prefetchAddresses(QString::fromLatin1(c.src), QStringLiteral(".png"), c.count, c.bufferPage),
                  c.expected)
            << c.src << " of " << c.count << " buffer " << c.bufferPage;
}

TEST_F(PageSurfaceTest, PagesAheadAreFetchedTwoAtATimeAndShownFromMemory)
{
    // Once page 1 has arrived, pages 2 and 3 are requested and page 4 waits for a free place.
    showPage(400, 300, QStringLiteral("http://files.example/doc_1.png"), 12);
    ASSERT_EQ(fetches.size(), 2) << "two fetches ahead at a time";
    EXPECT_EQ(fetches[0].url.toString(), QStringLiteral("http://files.example/doc_2.png"));
    EXPECT_EQ(surface->prefetchWaiting(), 1);
    // Answers page 2, the oldest fetch. Its place goes to page 4, leaving pages 3 and 4 pending.
    // Red tells this picture apart from page 1's.
    answerFetch(pngBytes(400, 300, Qt::red));
    ASSERT_EQ(fetches.size(), 2);
    EXPECT_EQ(fetches[1].url.toString(), QStringLiteral("http://files.example/doc_4.png"));
    // Pages 3 and 4 have not arrived yet, so this count covers requested pages as well as finished
    // ones.
    EXPECT_EQ(surface->prefetched().size(), 3);

    // Page 2 is in memory: it shows without a fetch.
    surface->openImageFile(QStringLiteral("doc"), QStringLiteral("http://files.example/doc_2.png"), 12);
    EXPECT_FALSE(surface->progressFlag());
    // The red pixel proves that the picture on show is page 2 from memory and not page 1 left
    // standing.
    EXPECT_EQ(surface->pageImage()->image().pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(PageSurfaceTest, ProgressAndOneRetryPerFileName)
{
    surface->openImageFile(QStringLiteral("doc"), QStringLiteral("http://files.example/doc_1.png"), 1);
    EXPECT_TRUE(surface->progressFlag());
    struct Step {
        qint64 loaded, total;
        int value;
    };
    // The percentage is cut off and not rounded: 2047 of 2048 is 99.95 and reads 99. A total of 0
    // means the size is unknown and gives 0, even with 10 bytes loaded, so nothing is divided by
    // zero.
    for (const Step &s : {Step{512, 2048, 25}, Step{2047, 2048, 99}, Step{0, 0, 0}, Step{10, 0, 0}}) {
        fetches.first().callbacks.progress(s.loaded, s.total);
        EXPECT_EQ(surface->progressValue(), s.value) << s.loaded << "/" << s.total;
    }

    answerFetch(QByteArray());
    // answerFetch() removes the failed fetch before reporting it, so the one entry here is the new
    // attempt.
    EXPECT_EQ(fetches.size(), 1) << "the first error of a file name tries once more by itself";
    EXPECT_TRUE(surface->progressFlag());
    answerFetch(QByteArray());
    EXPECT_TRUE(fetches.isEmpty());
    EXPECT_TRUE(surface->errorImageFlag());
    EXPECT_TRUE(surface->progressFlag()) << "the error text stays on the loading bar";

    // Another page of the same file is not retried either; a tap loads it again.
    surface->openImageFile(QStringLiteral("doc"), QStringLiteral("http://files.example/doc_2.png"), 1);
    // The retry is counted for the file name "doc", which used it up on page 1, so one failure is
    // enough to end in the error state.
    answerFetch(QByteArray());
    EXPECT_TRUE(fetches.isEmpty());
    surface->hitRefresh();
    ASSERT_EQ(fetches.size(), 1);
    answerFetch(pngBytes(100, 100));
    EXPECT_FALSE(surface->errorImageFlag());
    EXPECT_FALSE(surface->progressFlag());
}

TEST_F(PageSurfaceTest, OnlyWebAddressesAndKnownPictureFormatsWithinTheLimitAreShown)
{
    surface->openImageFile(QStringLiteral("a"), QStringLiteral("file:///etc/passwd"), 1);
    // The address is refused before any fetch starts, so the error shows at once and no retry
    // comes in between.
    EXPECT_TRUE(fetches.isEmpty());
    EXPECT_TRUE(surface->errorImageFlag());

    surface->openImageFile(QStringLiteral("b"), QStringLiteral("http://files.example/b_1.png"), 1);
    answerFetch(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>"));
    // The same answer is needed twice, because refused content also uses the one retry. Each part
    // of this test has its own file name and therefore its own retry.
    answerFetch(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>"));
    EXPECT_TRUE(surface->errorImageFlag()) << "no vector drawings";

    surface->openImageFile(QStringLiteral("c"), QStringLiteral("http://files.example/c_1.png"), 1);
    // One pixel over the limit on one side is enough. A height of 2 keeps the test picture small
    // in memory.
    answerFetch(pngBytes(WhiteBoardUtil::kMaxPictureSide + 1, 2));
    answerFetch(pngBytes(WhiteBoardUtil::kMaxPictureSide + 1, 2));
    EXPECT_TRUE(surface->errorImageFlag()) << "too large";
}

TEST_F(PageSurfaceTest, VotePagesSitAtTenTenAndHidingResetsTheSurface)
{
    // The file name stays "doc", so the offset is decided by the address.
    showPage(300, 200, QStringLiteral("http://files.example/vote_1.png"));
    EXPECT_EQ(surface->pageImage()->pos(), QPointF(10, 10));
    showPage(300, 200);
    EXPECT_EQ(surface->pageImage()->pos(), QPointF(0, 0));
    // This is the picture's own width, not the surface width, which does not go below the view's
    // 800.
    EXPECT_EQ(surface->defaultBKImageWidth(), 300);

    surface->hideWBImage();
    EXPECT_FALSE(surface->pageImage()->isVisible());
    EXPECT_EQ(surface->defaultBKImageWidth(), 0);
    EXPECT_EQ(surface->surfaceWidth(), 800);
    EXPECT_EQ(surface->surfaceHeight(), 600);
}

TEST_F(PageSurfaceTest, AnAnimatedPageEndsLoadingAtItsFirstFrame)
{
    // A one-pixel red GIF.
    const QByteArray gif = QByteArray::fromHex("4749463839610100010080000" "0ff000000000021f90400000000002c00000000010001000002024401003b");
    // The ending is in capitals and is still shown as an animation.
    surface->openImageFile(QStringLiteral("anim"), QStringLiteral("http://files.example/FSERVER/UPLOADS/a.GIF"), 1);
    answerFetch(gif);
    // The first frame is delivered through the event loop, so it has to run here. At most 50
    // rounds of up to 20 ms let a broken animation fail the test instead of hanging it.
    for (int i = 0; i < 50 && surface->progressFlag(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(surface->progressFlag());
    EXPECT_EQ(surface->defaultBKImageWidth(), 1);
    EXPECT_TRUE(surface->pageImage()->movie());
}

} // namespace
