/*
 * Fetches a media file on its own thread into one growing memory buffer, from which a decoder
 * reads at any position. The download thread appends chunks under the mutex and signals a
 * condition variable; readers wait on it until their position has arrived, the download has
 * finished or the cancel flag is set. Every way out of the thread's work goes through one
 * finishing step, so no reader is left waiting for data that will not come.
 */
#include "platform/media/ProgressiveDownload.h"

#include "platform/media/FfmpegPtr.h"
#include "platform/media/MediaProtocols.h"

#include <chrono>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/dict.h>
}

namespace platform::media {

ProgressiveDownload::ProgressiveDownload(QString url, std::shared_ptr<std::atomic_bool> cancel)
    : m_url(std::move(url)), m_cancel(std::move(cancel))
{
}

ProgressiveDownload::~ProgressiveDownload()
{
    abort();
}

void ProgressiveDownload::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

void ProgressiveDownload::abort()
{
    *m_cancel = true;
    {
        // Without this lock the notification could fall between a reader's check of the flag and
        // its wait, and be missed.
        std::lock_guard lock(m_mutex);   // no reader between its check and its wait
    }
    m_arrived.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ProgressiveDownload::run()
{
    quietCodecLog();
    if (!MediaProtocols::isDownloadUrl(m_url)) {
        finish(QStringLiteral("not an http or https address"));
        return;
    }
    // FFmpeg polls this callback while it blocks, so setting the flag also ends a stalled open or
    // read.
    const AVIOInterruptCB interrupt{[](void *abort) { return static_cast<std::atomic_bool *>(abort)->load() ? 1 : 0; },
                                    m_cancel.get()};
    AVDictionary *options = MediaProtocols::openOptions(MediaProtocols::downloadProtocols(), kTimeoutSeconds);
    AVIOContext *io = nullptr;
    const int opened = avio_open2(&io, m_url.toUtf8().constData(), AVIO_FLAG_READ, &interrupt, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether or not
    // the open succeeded.
    av_dict_free(&options);
    if (opened < 0) {
        finish(avErrorText(opened));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_total = avio_size(io) > 0 ? avio_size(io) : -1;
    }
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    QString error;
    while (!*m_cancel) {
        const int got = avio_read(io, reinterpret_cast<unsigned char *>(chunk.data()), int(chunk.size()));
        if (got == AVERROR_EOF || got == 0)
            break;
        if (got < 0) {
            error = avErrorText(got);
            break;
        }
        std::lock_guard lock(m_mutex);
        // Checked before appending, so the buffer never grows past the limit. Leaving the loop
        // releases the lock, which finish() takes again.
        if (m_data.size() + got > kMaxBytes) {
            error = QStringLiteral("file larger than %1 MiB").arg(kMaxBytes >> 20);
            break;
        }
        m_data.append(chunk.constData(), got);
        m_arrived.notify_all();
    }
    avio_closep(&io);
    // A cancelled transfer may end as a read error or a plain end, so the flag decides first.
    finish(*m_cancel ? QStringLiteral("aborted") : error);
}

void ProgressiveDownload::finish(const QString &error)
{
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_error = error;
    // On success the received size replaces the announced one, which may have been unknown.
    if (error.isEmpty())
        m_total = m_data.size();
    m_arrived.notify_all();
}

qint64 ProgressiveDownload::loaded() const
{
    std::lock_guard lock(m_mutex);
    return m_data.size();
}

qint64 ProgressiveDownload::total() const
{
    std::lock_guard lock(m_mutex);
    return m_total;
}

bool ProgressiveDownload::finished() const
{
    std::lock_guard lock(m_mutex);
    return m_finished;
}

QString ProgressiveDownload::error() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

bool ProgressiveDownload::hasAhead(qint64 position, qint64 bytes) const
{
    std::lock_guard lock(m_mutex);
    return m_finished || m_data.size() >= position + bytes;
}

int ProgressiveDownload::read(qint64 position, uint8_t *to, int size)
{
    std::unique_lock lock(m_mutex);
    // The cancel flag may be set from any thread without a notification: look again now and then.
    while (!(*m_cancel || m_finished || m_data.size() > position))
        m_arrived.wait_for(lock, std::chrono::milliseconds(100));
    // Data that arrived before a failure stays readable. With 1000 bytes and an error, a read of
    // 200 at 900 returns 100 and the next at 1000 returns -1; without the error that one returns
    // 0. A cancel returns -1 at once, even for data already here.
    if (*m_cancel || (m_finished && !m_error.isEmpty() && m_data.size() <= position))
        return -1;
    if (position >= m_data.size())
        return 0;
    const int count = int(std::min<qint64>(size, m_data.size() - position));
    memcpy(to, m_data.constData() + position, size_t(count));
    return count;
}

} // namespace platform::media
