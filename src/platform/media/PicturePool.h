#pragma once

#include <QImage>
#include <QSize>

#include <memory>

namespace platform::media {

// The pixel memory of the pictures one played stream hands to the user-interface thread, used
// again: a picture's memory comes back when the last copy of the picture is dropped, on
// whichever thread, and the next picture of the same size is converted into it. A stream that
// plays steadily allocates no picture memory once its first few pictures are out.
//
// Pictures outlive the pool: memory still out when it goes is freed with its last picture.
class PicturePool
{
public:
    PicturePool();
    ~PicturePool();
    PicturePool(const PicturePool &) = delete;
    PicturePool &operator=(const PicturePool &) = delete;

    // A picture to be written before it is shared; its lines are 64-byte aligned. Null when
    // memory runs out.
    QImage take(QSize size, QImage::Format format);

    // How much memory a pool keeps for later pictures: more than one on show, one waiting for
    // the interface thread and one being converted.
    static constexpr int kKept = 4;

private:
    struct Shared;
    struct Block;
    static void giveBack(void *block);
    static void destroy(Block *block);

    std::shared_ptr<Shared> m_shared;
};

} // namespace platform::media
