#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

// Pictures fetched from web addresses (http and https only) for the views: head pictures of the
// participants, configured logos. Each is decoded within a size limit and kept by address in a
// bounded cache, so a picture asked for again (a row made again for the same participant, the
// same picture in two places) shows at once without another request. A request for an address
// already on its way joins that one.
class WebPictureLoader : public QObject
{
    Q_OBJECT
public:
    // Longest silence of the transfer and largest reply; 0 takes the HTTP client's default.
    struct Limits
    {
        int timeoutMs = 0;
        qint64 maxBytes = 0;
    };

    static constexpr int kMaxSide = 4096;
    static constexpr qint64 kCacheBytes = 32 * 1024 * 1024;

    static WebPictureLoader &instance();

    // The picture in `bytes`, or a null image when it is no picture or larger than kMaxSide.
    static QImage decode(const QByteArray &bytes);

    using Done = std::function<void(const QImage &)>;
    // Hands `done` the picture at `url`: at once when it is cached, else when it has come; a null
    // image when the address is no web address, the load fails or the bytes are no picture.
    // Nothing is called once `context` has died.
    void load(const QUrl &url, QObject *context, Done done, Limits limits);
    void load(const QUrl &url, QObject *context, Done done) { load(url, context, std::move(done), Limits()); }

    void clearForTesting();

private:
    struct Waiter
    {
        QPointer<QObject> context;
        Done done;
    };

    void finish(const QString &key, const QImage &picture);

    QCache<QString, QImage> m_cache{int(kCacheBytes / 1024)};
    QHash<QString, QList<Waiter>> m_waiting;
};
