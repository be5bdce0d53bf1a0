/*
 * Counts milliseconds from the first call, on one timer shared by all threads.
 */
#include "platform/media/MediaClock.h"

#include <QElapsedTimer>

namespace platform::media {

qint64 MediaClock::nowMs()
{
    static const QElapsedTimer start = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return start.elapsed();
}

} // namespace platform::media
