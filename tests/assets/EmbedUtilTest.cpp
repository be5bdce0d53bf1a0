/*
 * Checks the image catalogues against the pictures that are shipped: names are unique, pictures
 * load at their listed sizes, and movies share their data. Pictures are found through
 * AssetLocator's root and kept in a cache that belongs to all images. The missing-image test
 * therefore changes the root, clears the cache, and puts both back before it ends.
 */
#include "assets/AssetCatalogue.h"
#include "assets/AssetLocator.h"
#include "assets/EmbedUtil.h"

#include <QBuffer>
#include <QMovie>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// At file scope because a Qt message handler is a plain function pointer and can carry no state of
// its own.
int g_warnings = 0;
QtMessageHandler g_previous = nullptr;
void countWarnings(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    // Only the missing-image warnings are counted and swallowed; other messages go on to the
    // handler that was installed before.
    if (type == QtWarningMsg && msg.contains(QLatin1String("image asset missing")))
        ++g_warnings;
    else if (g_previous)
        g_previous(type, ctx, msg);
}

TEST(EmbedUtil, CatalogueHoldsEveryNameOnceWithItsKind)
{
    const auto &all = EmbedUtil::all();
    ASSERT_EQ(all.size(), 320);
    QSet<QString> names;
    int movies = 0;
    for (const AssetImage *image : all) {
        names.insert(image->name());
        movies += image->isMovie() ? 1 : 0;
    }
    // A set drops duplicates, so equal sizes prove that no name occurs twice.
    EXPECT_EQ(names.size(), 320);
    EXPECT_EQ(movies, 3);
    // The address is compared: find() hands out the catalogue's own object, and the next check
    // shows that case counts.
    EXPECT_EQ(EmbedUtil::find("GIF"), &EmbedUtil::GIF);
    EXPECT_EQ(EmbedUtil::find("gif"), nullptr);
    EXPECT_EQ(EmbedUtil::SWF_LOADING.initialSize(), QSize(39, 39));
    EXPECT_EQ(EmbedUtil::SWF_BLANK.initialSize(), QSize(1, 1));
}

TEST(EmbedUtil, EveryShippedImageLoads)
{
    for (const AssetImage *image : EmbedUtil::all()) {
        if (image->isMovie()) {
            std::unique_ptr<QMovie> movie(image->createMovie());
            EXPECT_TRUE(movie->isValid()) << image->name().toStdString();
        } else {
            EXPECT_FALSE(image->pixmap().isNull()) << image->name().toStdString();
        }
    }
    for (const AssetImage *image : AssetCatalogue::all()) {
        if (!image->isMovie()) {
            EXPECT_FALSE(image->image().isNull()) << image->name().toStdString();
        }
    }
    EXPECT_EQ(EmbedUtil::btn_24_default.image().size(), QSize(40, 24));
}

// Views lay themselves out by these sizes: each shipped picture measures what its catalogue
// line says, and the lines that the documents fix say what the documents say.
TEST(EmbedUtil, EveryImageHasItsCatalogueSize)
{
    QList<const AssetImage *> images = EmbedUtil::all();
    images += AssetCatalogue::all();
    for (const AssetImage *image : images) {
        EXPECT_EQ(image->image().size(), image->initialSize()) << image->name().toStdString();
    }
    const struct { const AssetImage &image; QSize size; } fixed[] = {
        {EmbedUtil::ICO_BG_NUM, {15, 15}}, {EmbedUtil::ICO_NUM_1, {15, 15}}, {EmbedUtil::ICO_NUM_5, {15, 15}},
        {EmbedUtil::ICO_KEY, {10, 10}},    {EmbedUtil::DOC, {16, 16}},       {EmbedUtil::HTML, {16, 16}},
        {EmbedUtil::ICO_16, {16, 16}},
    };
    for (const auto &f : fixed)
        EXPECT_EQ(f.image.initialSize(), f.size) << f.image.name().toStdString();
}

TEST(EmbedUtil, MovieAnimatesAndSharesItsBytes)
{
    std::unique_ptr<QMovie> first(EmbedUtil::SWF_LOADING.createMovie());
    std::unique_ptr<QMovie> second(EmbedUtil::SWF_LOADING.createMovie());
    EXPECT_GT(first->frameCount(), 1);
    auto *a = qobject_cast<QBuffer *>(first->device());
    auto *b = qobject_cast<QBuffer *>(second->device());
    ASSERT_TRUE(a && b);
    // Equal data pointers mean that both buffers refer to one block of bytes, so a further movie
    // costs no further copy of the file.
    EXPECT_EQ(a->data().constData(), b->data().constData());
}

TEST(EmbedUtil, MissingImageDrawsNothingAndIsReportedOnce)
{
    QTemporaryDir empty;
    AssetLocator::setRoot(empty.path());
    // Without this, pictures loaded by earlier tests would still come from the cache and nothing
    // would be missing.
    AssetImage::clearCache();
    g_warnings = 0;
    g_previous = qInstallMessageHandler(countWarnings);
    // Drawn artwork lives only in the assets folder; the rendered icons stay where the build put them.
    EXPECT_TRUE(EmbedUtil::WIN_HEAD_CENTER.pixmap().isNull());
    EXPECT_TRUE(EmbedUtil::WIN_HEAD_CENTER.image().isNull());
    EXPECT_FALSE(EmbedUtil::ICO_16.pixmap().isNull());
    std::unique_ptr<QMovie> movie(EmbedUtil::SWF_LOADING.createMovie());
    EXPECT_FALSE(movie->isValid());
    std::unique_ptr<QMovie> again(EmbedUtil::SWF_LOADING.createMovie());
    qInstallMessageHandler(g_previous);
    // Two names were asked for twice each: WIN_HEAD_CENTER as pixmap and as image, SWF_LOADING as
    // two movies.
    EXPECT_EQ(g_warnings, 2);   // one line per missing name, however often it is asked for
    AssetLocator::setRoot(QString());
    // The remembered misses have to go as well, or the picture would stay null under the restored
    // root; the last check shows that it loads again.
    AssetImage::clearCache();
    EXPECT_FALSE(EmbedUtil::WIN_HEAD_CENTER.pixmap().isNull());
}

} // namespace
