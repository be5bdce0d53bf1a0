#pragma once

#include <QImage>
#include <QMutex>

namespace platform::media {

// A one-picture mailbox between a media thread and the user-interface thread: the producer
// replaces what waits, and posts a delivery only when nothing waited, so a busy interface
// thread never collects a queue of pictures; it takes the latest one when it gets to it.
class LatestPicture
{
public:
    struct Picture
    {
        QImage image;
        quint32 timestampMs = 0;
        qint64 heardMs = -1;        // the stream time heard when it was handed over (-1: no sound)
        quint64 generation = 0;     // which stream of the player it belongs to
    };

    // Returns true when the caller must post a delivery (nothing waited before).
    bool put(Picture picture);
    // The waiting picture, if any; the mailbox is empty afterwards.
    std::optional<Picture> take();

private:
    QMutex m_mutex;
    std::optional<Picture> m_waiting;
};

} // namespace platform::media
