#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::media {

// A media file fetched from the network as fast as the network allows, ahead of the playing
// position, as a progressive download: the decoder reads from what has arrived and the player
// reports how far the download has come. Only http and https are fetched (nothing local, no
// other protocol), and a file larger than `kMaxBytes` ends the download with an error.
class ProgressiveDownload
{
public:
    static constexpr qint64 kMaxBytes = qint64(256) << 20;
    static constexpr int kTimeoutSeconds = 15;

    // `cancel` stops the transfer and every wait on it from any thread; `abort` sets it too.
    ProgressiveDownload(QString url, std::shared_ptr<std::atomic_bool> cancel);
    ~ProgressiveDownload();
    ProgressiveDownload(const ProgressiveDownload &) = delete;
    ProgressiveDownload &operator=(const ProgressiveDownload &) = delete;

    void start();
    // Stops the transfer and wakes every reader; the object may then be deleted.
    void abort();

    qint64 loaded() const;
    // The size the server announced, or what arrived once complete; -1 while unknown.
    qint64 total() const;
    bool finished() const;
    // Why the download ended early; empty while it runs or when it completed.
    QString error() const;

    // Copies up to `size` bytes from `position`. Waits while the download has not reached
    // `position` yet; returns 0 at the end of the file and -1 after an abort or a failure.
    int read(qint64 position, uint8_t *to, int size);
    // Whether `bytes` past `position` have arrived (or the file ends before).
    bool hasAhead(qint64 position, qint64 bytes) const;

private:
    void run();
    void finish(const QString &error);

    const QString m_url;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    QByteArray m_data;
    qint64 m_total = -1;
    bool m_finished = false;
    QString m_error;
    std::shared_ptr<std::atomic_bool> m_cancel;
    std::thread m_thread;
};

} // namespace platform::media
