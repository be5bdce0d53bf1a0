#pragma once

#include "platform/binding/ObservableProperties.h"
#include "whiteboard/PageImageItem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QUrl>

#include <functional>

class QGraphicsItem;
class QGraphicsScene;
class QGraphicsView;

#define WHITEBOARDUTIL_PROPERTIES(P)                                                               \
    P(int, progressValue, setProgressValue, 0)                                                     \
    P(bool, progressFlag, setProgressFlag, false)                                                  \
    P(QString, errorImageUrl, setErrorImageUrl, QString())                                         \
    P(bool, errorImageFlag, setErrorImageFlag, false)

// The page surface of one whiteboard: a scene whose bottom element is the document page (a
// picture, or an animation) and whose other elements are what the drawing tools add, in the
// page's own coordinates, so that strokes zoom and scroll with the page. It loads the page by
// address and reports progress and a load error (observable), retries a failed file once by
// itself, fetches a few following pages ahead, sizes itself from the page and its container
// (the scroller that shows it) and applies the zoom as one scale.
//
// Pages are fetched over http or https only, decoded from a short list of picture formats and
// refused past a size limit; an animation ends the loading state at its first frame.
class WhiteBoardUtil : public platform::binding::ObservableObject
{
    Q_OBJECT
    CLASSROOM_PROPERTIES(WhiteBoardUtil, WHITEBOARDUTIL_PROPERTIES)

public:
    // How a page picture is fetched: `done` with the bytes, `failed`, and `progress` meanwhile;
    // nothing is called once `context` is gone.
    struct FetchCallbacks
    {
        std::function<void(qint64 loaded, qint64 total)> progress;
        std::function<void(const QByteArray &bytes)> done;
        std::function<void()> failed;
    };
    using Fetcher = std::function<void(const QUrl &url, QObject *context, FetchCallbacks callbacks)>;
    // Replaces the HTTP fetch (tests); an empty one restores it.
    static void setFetcher(Fetcher fetcher);

    static constexpr int kPrefetchWindow = 3;       // pages fetched ahead at most
    static constexpr int kPrefetchConcurrency = 2;  // of them at a time
    static constexpr int kMaxPictureSide = 8192;
    static constexpr qint64 kMaxPageBytes = 32 * 1024 * 1024;

    explicit WhiteBoardUtil(QGraphicsView *container, QObject *parent = nullptr);
    ~WhiteBoardUtil() override;

    QGraphicsScene *scene() const { return m_scene; }
    QGraphicsView *container() const { return m_container; }

    // ---- elements (what the drawing tools and the page picture put on the surface)
    // Adds an element on top of all others.
    void addElement(QGraphicsItem *item);
    // Takes an element off the surface and drops it.
    void removeElement(QGraphicsItem *item);
    bool isElement(const QGraphicsItem *item) const;
    // The elements, bottom first.
    QList<QGraphicsItem *> elements() const;
    // An element's box in the surface's coordinates: a stroke's drawing without line thickness,
    // a text's or the page picture's box.
    QRectF elementBounds(const QGraphicsItem *item) const;
    // Removes every element, the page picture included.
    void removeAll();
    // Gives the keyboard focus to the surface (away from any text field).
    void focusLayer();

    // ---- the page
    // A new, empty, hidden page picture on top.
    void initWB();
    void openImageFile(const QString &fileName, const QString &filePath, int count);
    void hitRefresh();
    void hideWBImage();
    // Strokes go with the board's clear; nothing else to remove.
    void removeOldShape() {}
    void setWhiteBoardSize();
    void setZoom(double scale);

    PageImageItem *pageImage() const { return m_BKImage; }
    QString fileName() const { return m_FileName; }
    QString filePath() const { return m_FilePath; }
    int fileCount() const { return m_FileCount; }
    double defaultWidth() const { return m_defaultWidth; }
    double defaultHeight() const { return m_defaultHeight; }
    int defaultBKImageWidth() const { return m_defaultBKImageWidth; }
    int defaultBKImageHeight() const { return m_defaultBKImageHeight; }
    // The surface's layout size (what the scroller scrolls) and its scale.
    double surfaceWidth() const { return m_width; }
    double surfaceHeight() const { return m_height; }
    double scaleFactor() const { return m_scale; }
    // Addresses fetched ahead, in the order asked, and those still waiting for a free fetch.
    QStringList prefetched() const { return m_prefetched; }
    int prefetchWaiting() const { return int(m_prefetchQueue.size()); }

    // The loading steps (public for the tests that drive them).
    void onProgressImage(qint64 loaded, qint64 total);
    void onLoadImageComplete();
    void onErrorImageHandle();

    // A page's number in its address ("…_<n><converType>") and the addresses to fetch after a
    // page: at most kPrefetchWindow pages from n + 1, never the end page.
    static QStringList prefetchAddresses(const QString &src, const QString &converType, int fileCount,
                                         double bufferPage);

private:
    void load(const QString &address);
    void decodeAndShow(const QByteArray &bytes, bool animated, int generation);
    void startPrefetch(const QString &src);
    void pumpPrefetch();
    void remember(const QString &address, const QByteArray &bytes);
    void failDecoding();
    QSizeF containerSize() const;
    double roomScale() const;

    QGraphicsView *m_container;
    QGraphicsScene *m_scene;
    QGraphicsItem *m_layer;
    QPointer<PageImageItem> m_BKImage;
    QString m_FileName;
    QString m_FilePath;
    int m_FileCount = 0;
    double m_defaultWidth = 0;
    double m_defaultHeight = 0;
    int m_defaultBKImageWidth = 0;
    int m_defaultBKImageHeight = 0;
    double m_width = 0;
    double m_height = 0;
    double m_scale = 1;
    QString m_source;               // the address of the picture shown
    int m_generation = 0;           // of the current load: earlier loads are dropped
    QStringList m_prefetchQueue;
    int m_prefetchInFlight = 0;
    QStringList m_prefetched;
    QHash<QString, QByteArray> m_cache;
    QStringList m_cacheOrder;
};
