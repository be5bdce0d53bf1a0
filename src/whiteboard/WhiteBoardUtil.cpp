/*
 * Keeps a whiteboard's drawn elements under one root item and loads, decodes, caches and zooms the
 * page picture among them. A page goes from openImageFile through load to decodeAndShow, with
 * bytes from the cache or from a fetch, and ends in onLoadImageComplete, which queues following
 * pages, records the sizes and applies the room's zoom. Failures meet in onErrorImageHandle, which
 * may start the same path again. Every load, removeAll and hideWBImage raise m_generation, and the
 * callbacks of a load compare it with their own number, so a late answer never touches a newer
 * page.
 */
#include "whiteboard/WhiteBoardUtil.h"

#include "model/QvliveModelLocator.h"
#include "platform/http/HttpClient.h"
#include "platform/http/WebUrl.h"
#include "vo/Room.h"
#include "whiteboard/PageImageItem.h"
#include "whiteboard/StrokeItem.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImageReader>
#include <QMovie>

#include <algorithm>
#include <cmath>

CLASSROOM_PROPERTY_TABLE(WhiteBoardUtil, WHITEBOARDUTIL_PROPERTIES)

namespace {

// The root of a surface's elements; it draws nothing itself.
class SurfaceLayerItem : public QGraphicsItem
{
public:
    // An empty rectangle does not hide the elements: Qt clips children to their parent only when a
    // flag asks for it.
    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

WhiteBoardUtil::Fetcher &pageFetcher()
{
    static WhiteBoardUtil::Fetcher fetcher;
    return fetcher;
}

// Any callback may be empty, so each is tested before use. A reply is limited to kMaxPageBytes,
// and the callbacks are tied to the context object.
void fetchOverHttp(const QUrl &url, QObject *context, WhiteBoardUtil::FetchCallbacks callbacks)
{
    auto request = platform::http::HttpRequest::get(url);
    request.maxReplyBytes = WhiteBoardUtil::kMaxPageBytes;
    auto *call = platform::http::HttpClient::instance().send(
        request, context, [done = callbacks.done](const platform::http::HttpResult &result) {
            if (done)
                done(result.body);
        },
        [failed = callbacks.failed](const platform::http::HttpFault &) {
            if (failed)
                failed();
        });
    if (callbacks.progress)
        QObject::connect(call, &platform::http::HttpCall::progress, context, callbacks.progress);
}

// Picture formats a page may come in.
bool isPageFormat(const QByteArray &format)
{
    // Compared with the format QImageReader finds in the bytes, so a misleading extension in the
    // address neither admits nor excludes a picture.
    static const QList<QByteArray> formats = {"png", "jpeg", "jpg", "gif", "bmp"};
    return formats.contains(format.toLower());
}

// Pages whose fetched bytes are kept; they are stored undecoded, so showing one again still goes
// through decodeAndShow.
constexpr int kCachedPages = 6;

} // namespace

// The fetcher is one static shared by all boards and is looked up at each fetch, so a change
// affects later page loads and prefetches. An empty one brings back fetchOverHttp.
void WhiteBoardUtil::setFetcher(Fetcher fetcher)
{
    pageFetcher() = std::move(fetcher);
}

WhiteBoardUtil::WhiteBoardUtil(QGraphicsView *container, QObject *parent)
    : m_container(container), m_scene(new QGraphicsScene(this)), m_layer(new SurfaceLayerItem)
{
    setParent(parent);
    m_scene->addItem(m_layer);
    // Without an index the scene looks through its items directly and has no tree to keep up to
    // date while strokes come and go.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    initWB();
}

// The scene is a child object of this one, so Qt deletes it, and with it the layer and all
// elements still on it.
WhiteBoardUtil::~WhiteBoardUtil() = default;

// ---------------------------------------------------------------- elements

void WhiteBoardUtil::addElement(QGraphicsItem *item)
{
    if (!item)
        return;
    // A child added last is drawn above its siblings.
    item->setParentItem(nullptr);
    // Qt ignores a parent the item already has, so an element added again reaches the top only
    // because it was detached first.
    item->setParentItem(m_layer);
}

// Null and items that are not direct children of the layer are left alone, so a stale call cannot
// delete something another owner holds.
void WhiteBoardUtil::removeElement(QGraphicsItem *item)
{
    // Dropped at once: tools hold their elements weakly and must see them gone.
    if (isElement(item))
        delete item;
}

bool WhiteBoardUtil::isElement(const QGraphicsItem *item) const
{
    return item && item->parentItem() == m_layer;
}

QList<QGraphicsItem *> WhiteBoardUtil::elements() const
{
    return m_layer->childItems();
}

// The result is in the layer's coordinates. A stroke with nothing drawn yet gives an empty
// rectangle at its position, and a page gives the size set on it. The item must not be null.
QRectF WhiteBoardUtil::elementBounds(const QGraphicsItem *item) const
{
    if (const auto *stroke = dynamic_cast<const StrokeItem *>(item))
        return stroke->hasDrawing() ? stroke->drawingBounds().translated(stroke->pos()) : QRectF(stroke->pos(), QSizeF());
    if (const auto *page = dynamic_cast<const PageImageItem *>(item))
        return QRectF(page->pos(), QSizeF(page->width(), page->height()));
    return item->mapRectToParent(item->boundingRect());
}

void WhiteBoardUtil::removeAll()
{
    // The list is a copy, since deleting an item changes the layer's own list of children. The
    // page picture is an element too and goes with the strokes; openImageFile then makes a new
    // one.
    const QList<QGraphicsItem *> all = elements();
    for (QGraphicsItem *item : all)
        removeElement(item);
    // A page still loading for the removed picture shows nowhere now.
    ++m_generation;
    setProgressFlag(false);
    setProgressValue(0);
    setErrorImageFlag(false);
}

void WhiteBoardUtil::focusLayer()
{
    if (QGraphicsItem *focus = m_scene->focusItem())
        focus->clearFocus();
}

// ---------------------------------------------------------------- the page

void WhiteBoardUtil::initWB()
{
    auto *image = new PageImageItem;
    image->setVisible(false);
    m_BKImage = image;
    addElement(image);
}

void WhiteBoardUtil::openImageFile(const QString &fileName, const QString &filePath, int count)
{
    setErrorImageFlag(false);
    if (!m_BKImage)
        initWB();
    m_BKImage->setPos(0, 0);
    m_BKImage->setVisible(true);
    // Name, address and count are stored before load is called, because a cached page can
    // complete, and a refused address fail, before load returns. Both paths read these fields.
    m_FileName = fileName;
    m_FilePath = filePath;
    m_FileCount = count;
    // Without an address the name and count are still recorded, but no loading starts.
    if (filePath.isEmpty())
        return;
    setProgressFlag(true);
    setProgressValue(0);
    load(filePath);
}

void WhiteBoardUtil::load(const QString &address)
{
    // Taking a new number makes the callbacks of any earlier load stale, even when this one is
    // served from the cache.
    const int generation = ++m_generation;
    m_source = address;
    m_BKImage->clearSource();
    const QString lower = address.toLower();
    // Only a GIF under this upload path is played as an animation; one from elsewhere is shown as
    // a still picture.
    const bool animated = lower.contains(QLatin1String(".gif")) && lower.contains(QLatin1String("/fserver/uploads/"));
    if (m_cache.contains(address)) {
        decodeAndShow(m_cache.value(address), animated, generation);
        return;
    }
    const QUrl url(address);
    if (!platform::http::isWebUrl(url)) {
        onErrorImageHandle();
        return;
    }
    QPointer<WhiteBoardUtil> self(this);
    FetchCallbacks callbacks;
    callbacks.progress = [self, generation](qint64 loaded, qint64 total) {
        if (self && self->m_generation == generation)
            self->onProgressImage(loaded, total);
    };
    callbacks.done = [self, generation, animated, address](const QByteArray &bytes) {
        if (!self)
            return;
        // The bytes are kept even when the user has moved on to another page, as they are stored
        // under their own address and serve a later visit.
        self->remember(address, bytes);
        if (self->m_generation == generation)
            self->decodeAndShow(bytes, animated, generation);
    };
    callbacks.failed = [self, generation] {
        if (self && self->m_generation == generation)
            self->onErrorImageHandle();
    };
    (pageFetcher() ? pageFetcher() : fetchOverHttp)(url, this, callbacks);
}

void WhiteBoardUtil::decodeAndShow(const QByteArray &bytes, bool animated, int generation)
{
    if (!m_BKImage)
        return;
    // The buffer has no parent at first, so each way out must delete it or hand it to the movie.
    auto *buffer = new QBuffer;
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    QImageReader reader(buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    const QByteArray format = reader.format();
    // The size is read before the pixels are decoded, so an oversized picture is refused without
    // allocating its image. A format that reports no size is refused as well.
    const bool acceptable = isPageFormat(format) && size.isValid() && size.width() <= kMaxPictureSide &&
                            size.height() <= kMaxPictureSide;
    if (!acceptable) {
        delete buffer;
        failDecoding();
        return;
    }
    if (animated && reader.supportsAnimation()) {
        // The animation ends the loading and sizes the page at its first frame.
        auto *movie = new QMovie;
        // The reader has already consumed the header, and the movie needs the data from its start.
        buffer->seek(0);
        buffer->setParent(movie);
        movie->setDevice(buffer);
        movie->setFormat(format);
        QPointer<WhiteBoardUtil> self(this);
        // Connected before setMovie so that a first frame produced at once is not missed. A
        // connection left by an animation that never reached its first frame carries an old
        // generation and does nothing.
        connect(m_BKImage.data(), &PageImageItem::firstFrame, this, [self, generation] {
            if (self && self->m_generation == generation)
                self->onLoadImageComplete();
        }, Qt::SingleShotConnection);
        m_BKImage->setMovie(movie);
        if (!movie->isValid())
            failDecoding();
        return;
    }
    const QImage image = reader.read();
    delete buffer;
    if (image.isNull()) {
        failDecoding();
        return;
    }
    m_BKImage->setImage(image);
    onLoadImageComplete();
}

void WhiteBoardUtil::failDecoding()
{
    // Bytes that do not make a page are not kept: the retry fetches them anew.
    m_cache.remove(m_source);
    m_cacheOrder.removeAll(m_source);
    onErrorImageHandle();
}

void WhiteBoardUtil::remember(const QString &address, const QByteArray &bytes)
{
    if (m_cache.contains(address))
        return;
    m_cache.insert(address, bytes);
    m_cacheOrder << address;
    // The order is that of arrival, not of use: after pages 1 to 6, storing page 7 drops page 1
    // even if it was shown a moment ago.
    while (m_cacheOrder.size() > kCachedPages)
        m_cache.remove(m_cacheOrder.takeFirst());
}

void WhiteBoardUtil::hitRefresh()
{
    if (!m_FileName.isEmpty())
        openImageFile(m_FileName, m_FilePath, m_FileCount);
}

void WhiteBoardUtil::onProgressImage(qint64 loaded, qint64 total)
{
    // A total of 0 or less means the length is unknown, and the bar stays at 0. Otherwise 50 of
    // 200 bytes give 25, and the cap on loaded keeps the value at 100 or below.
    if (total <= 0 || loaded < 0) {
        setProgressValue(0);
        return;
    }
    setProgressValue(int(std::min<qint64>(loaded, total) * 100 / total));
}

void WhiteBoardUtil::onErrorImageHandle()
{
    setErrorImageFlag(true);
    setProgressValue(0);
    if (m_BKImage)
        m_BKImage->setVisible(false);
    // Each file name is retried once by itself; later errors wait for the user.
    if (!m_FileName.isEmpty() && m_FileName != errorImageUrl()) {
        // The name must be recorded before the retry: a refused address fails again inside
        // hitRefresh, and without the record the two methods would call each other without end.
        setErrorImageUrl(m_FileName);
        hitRefresh();
    }
}

void WhiteBoardUtil::onLoadImageComplete()
{
    // A picture removed or emptied in the meantime has no natural size to measure.
    if (!m_BKImage || !m_BKImage->hasSource())
        return;
    const QString src = m_source;
    if (src.contains(QLatin1String("vote_")))
        m_BKImage->setPos(10, 10);
    if (!src.isEmpty() && m_FileCount > 1)
        startPrefetch(src);
    setProgressFlag(false);
    m_defaultBKImageWidth = m_BKImage->naturalSize().width();
    m_defaultBKImageHeight = m_BKImage->naturalSize().height();
    setWhiteBoardSize();
    // The unscaled board size becomes the base that setZoom multiplies, so it must be stored
    // before the zoom overwrites m_width and m_height.
    m_defaultWidth = m_width;
    m_defaultHeight = m_height;
    setZoom(roomScale());
}

// Builds the addresses of the pages after src, whose name must end in an underscore, the page
// number and converType. For "a_3.png" with ".png", 10 pages and a bufferPage of 2, n starts at 4
// and the end is 6, giving "a_4.png" and "a_5.png" if kPrefetchWindow allows two. Text that is no
// number counts as 0, so n becomes 1 and the list is empty.
QStringList WhiteBoardUtil::prefetchAddresses(const QString &src, const QString &converType, int fileCount,
                                              double bufferPage)
{
    const int dot = src.lastIndexOf(QLatin1Char('.'));
    const int bar = src.lastIndexOf(QLatin1Char('_'));
    if (dot < 0 || bar < 0 || converType.isEmpty() || src.mid(dot).toLower() != converType.toLower())
        return {};
    QString number = src.mid(bar + 1);
    number.remove(number.indexOf(converType), number.indexOf(converType) < 0 ? 0 : converType.size());
    bool ok = false;
    int n = number.toInt(&ok);
    n = (ok ? n : 0) + 1;
    if (n < 2 || n > fileCount)
        return {};
    const double end = std::isfinite(bufferPage) && bufferPage > 0 ? std::floor(n + bufferPage) : fileCount;
    const double last = std::min<double>(end, n + kPrefetchWindow);
    QStringList addresses;
    for (; n < last && n <= fileCount; ++n)
        addresses << src.left(bar) + QLatin1Char('_') + QString::number(n) + converType;
    return addresses;
}

void WhiteBoardUtil::startPrefetch(const QString &src)
{
    const auto *model = QvliveModelLocator::getInstance();
    // Pages still waiting for the previous picture are dropped; fetches already under way go on
    // and keep counting against the limit.
    m_prefetchQueue.clear();
    for (const QString &address : prefetchAddresses(src, model->converType(), m_FileCount, model->bufferPage()))
        if (!m_cache.contains(address) && platform::http::isWebUrl(QUrl(address)))
            m_prefetchQueue << address;
    pumpPrefetch();
}

void WhiteBoardUtil::pumpPrefetch()
{
    while (m_prefetchInFlight < kPrefetchConcurrency && !m_prefetchQueue.isEmpty()) {
        const QString address = m_prefetchQueue.takeFirst();
        m_prefetched << address;
        // Counted before the fetch starts, so a fetcher that answers at once finds the count right
        // when finished lowers it and pumps again.
        ++m_prefetchInFlight;
        QPointer<WhiteBoardUtil> self(this);
        const auto finished = [self] {
            if (!self)
                return;
            --self->m_prefetchInFlight;
            self->pumpPrefetch();
        };
        FetchCallbacks callbacks;
        callbacks.done = [self, address, finished](const QByteArray &bytes) {
            if (self)
                self->remember(address, bytes);
            finished();
        };
        callbacks.failed = finished;
        (pageFetcher() ? pageFetcher() : fetchOverHttp)(QUrl(address), this, callbacks);
    }
}

QSizeF WhiteBoardUtil::containerSize() const
{
    return m_container ? QSizeF(m_container->size()) : QSizeF();
}

// Gives 1 outside a room; whatever number a room holds is checked by setZoom.
double WhiteBoardUtil::roomScale() const
{
    const auto room = QvliveModelLocator::getInstance()->currentRoom();
    return room ? room->wbScale() : 1;
}

void WhiteBoardUtil::setWhiteBoardSize()
{
    const QSizeF container = containerSize();
    if (m_BKImage && m_BKImage->isVisible()) {
        const QSize natural = m_BKImage->naturalSize();
        m_BKImage->setSize(natural);
        // The board covers both container and picture: 800 by 600 with a picture of 1000 by 500
        // gives 1000 by 600.
        m_height = container.height() < natural.height() ? natural.height() : container.height();
        m_width = container.width() < natural.width() ? natural.width() : container.width();
    } else {
        m_width = container.width();
        m_height = container.height();
    }
}

void WhiteBoardUtil::setZoom(double scale)
{
    const QSizeF container = containerSize();
    const double cw = container.width();
    const double ch = container.height();
    const double imgW = m_defaultBKImageWidth;
    const double imgH = m_defaultBKImageHeight;
    double s = 1;
    // -1 fits the width and -2 the whole picture, neither enlarging it. In a container of 800 by
    // 600, a picture of 1600 by 2400 gets 0.5 for -1 and 0.25 for -2. Other positive scales are
    // capped at 10.
    if (scale == -1)
        s = imgW > 0 ? std::min(cw / imgW, 1.0) : 1;
    else if (scale == -2)
        s = imgW > 0 && imgH > 0 ? std::min({cw / imgW, ch / imgH, 1.0}) : 1;
    else if (std::isfinite(scale) && scale > 0)
        s = std::min(scale, 10.0);
    // A zoom of 0, a negative one other than the two fits, or no number would show nothing.
    if (!(s > 0))
        s = 1;
    m_scale = s;

    // Without a picture the page is the container, whatever size it had before.
    if (m_defaultWidth == 0 || imgW <= 0)
        m_defaultWidth = cw;
    // A picture narrower than the base width is scaled from its own width: 400 in a container of
    // 800 at scale 3 gives 1200. Otherwise the base width is used, and it grows with the scale but
    // does not shrink below 1.
    double width = imgW > 0 && imgW < m_defaultWidth ? s * imgW : (s < 1 ? m_defaultWidth : s * m_defaultWidth);
    if (m_defaultHeight == 0 || imgH <= 0)
        m_defaultHeight = ch;
    const double height = imgH > 0 && imgH < m_defaultHeight ? s * imgH : (s < 1 ? m_defaultHeight : s * m_defaultHeight);
    // At scale 1 the same picture would give 400, so the width is raised to the container's 800.
    if (!(cw < width))
        width = cw;
    m_width = width;
    m_height = height;

    if (m_container) {
        m_container->setTransform(QTransform::fromScale(s, s));
        // The view multiplies scene coordinates by s, so dividing here makes the visible area come
        // out at width by height.
        m_scene->setSceneRect(0, 0, width / s, height / s);
    }
}

void WhiteBoardUtil::hideWBImage()
{
    setProgressFlag(false);
    setProgressValue(0);
    setErrorImageFlag(false);
    // A page still loading must not reappear after it was taken away.
    ++m_generation;
    if (m_BKImage) {
        m_BKImage->setSize(QSizeF());
        m_BKImage->setVisible(false);
        m_BKImage->clearSource();
    }
    m_source.clear();
    // The picture is hidden and its sizes are zeroed before the two calls below, which then both
    // fall back to the container's size. Strokes stay on the layer.
    m_defaultBKImageWidth = 0;
    m_defaultBKImageHeight = 0;
    setWhiteBoardSize();
    m_defaultWidth = m_width;
    m_defaultHeight = m_height;
    setZoom(roomScale());
}
