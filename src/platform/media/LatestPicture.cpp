/*
 * Swaps a single waiting picture under a mutex, so either side holds the lock only briefly.
 */
#include "platform/media/LatestPicture.h"

#include <QMutexLocker>

namespace platform::media {

bool LatestPicture::put(Picture picture)
{
    QMutexLocker lock(&m_mutex);
    const bool wasEmpty = !m_waiting.has_value();
    m_waiting = std::move(picture);
    return wasEmpty;
}

std::optional<LatestPicture::Picture> LatestPicture::take()
{
    QMutexLocker lock(&m_mutex);
    std::optional<Picture> picture = std::move(m_waiting);
    // A moved-from optional still has a value; without the reset put() would never again report an
    // empty mailbox.
    m_waiting.reset();
    return picture;
}

} // namespace platform::media
