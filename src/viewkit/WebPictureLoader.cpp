/*
 * Fetches pictures by address, with one cache and one request shared among callers. load answers
 * from m_cache or queues the caller in m_waiting; the first in a queue sends the request, and
 * finish, reached on success and failure alike, removes the queue and answers it.
 */
#include "viewkit/WebPictureLoader.h"

#include "platform/http/HttpClient.h"
#include "platform/http/WebUrl.h"

#include <QBuffer>
#include <QImageReader>

WebPictureLoader &WebPictureLoader::instance()
{
    static WebPictureLoader loader;
    return loader;
}

QImage WebPictureLoader::decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // Checked before read(), so an oversized picture is refused without being decoded; one whose
    // size the reader cannot tell is refused too.
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide)
        return {};
    return reader.read();
}

void WebPictureLoader::load(const QUrl &url, QObject *context, Done done, Limits limits)
{
    if (!done)
        return;
    if (!platform::http::isWebUrl(url)) {
        done(QImage());
        return;
    }
    const QString key = url.toString(QUrl::FullyEncoded);
    if (const QImage *cached = m_cache.object(key)) {
        done(*cached);
        return;
    }
    QList<Waiter> &waiting = m_waiting[key];
    waiting.append({context, std::move(done)});
    // The first caller's limits govern the shared request; those of callers joining it are not
    // applied.
    if (waiting.size() > 1)
        return;                         // already on its way
    auto request = platform::http::HttpRequest::get(url);
    request.timeoutMs = limits.timeoutMs;
    request.maxReplyBytes = limits.maxBytes;
    platform::http::HttpClient::instance().send(
        request, this, [this, key](const platform::http::HttpResult &result) { finish(key, decode(result.body)); },
        [this, key](const platform::http::HttpFault &) { finish(key, QImage()); });
}

// The cache cost is in KiB, at least 1: 200 by 100 pixels at 4 bytes make 80000 bytes, so 78.
void WebPictureLoader::finish(const QString &key, const QImage &picture)
{
    // Failures are not kept: the next showing asks again.
    if (!picture.isNull())
        m_cache.insert(key, new QImage(picture), int(std::max<qsizetype>(1, picture.sizeInBytes() / 1024)));
    // Taken out before the calls, so a callback asking for the same address cannot change the list
    // being walked.
    const QList<Waiter> waiting = m_waiting.take(key);
    for (const Waiter &waiter : waiting)
        if (waiter.context)
            waiter.done(picture);
}

void WebPictureLoader::clearForTesting()
{
    m_cache.clear();
    m_waiting.clear();
}
