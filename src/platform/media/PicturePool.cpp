#include "platform/media/PicturePool.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdlib>
#include <new>
#include <vector>

namespace platform::media {

namespace {

constexpr qsizetype kAlign = 64;

qsizetype alignedLine(QSize size, QImage::Format format)
{
    const qsizetype bytes = (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 7) / 8;
    return (bytes + kAlign - 1) / kAlign * kAlign;
}

} // namespace

struct PicturePool::Shared
{
    QMutex mutex;
    std::vector<Block *> kept;
    qsizetype bytes = 0;        // the size of the memory kept now; other sizes are freed
    bool open = true;
};

// The memory of one picture, with what it needs to find its way back in front of the pixels.
struct PicturePool::Block
{
    std::shared_ptr<Shared> shared;
    qsizetype bytes = 0;
    uchar *pixels() { return reinterpret_cast<uchar *>(this) + kHeader; }
    static constexpr qsizetype kHeader = (sizeof(std::shared_ptr<Shared>) + sizeof(qsizetype) + kAlign - 1) / kAlign * kAlign;
};

PicturePool::PicturePool() : m_shared(std::make_shared<Shared>()) {}

PicturePool::~PicturePool()
{
    std::vector<Block *> kept;
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->open = false;
        kept.swap(m_shared->kept);
    }
    for (Block *block : kept)
        destroy(block);
}

QImage PicturePool::take(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return {};
    const qsizetype line = alignedLine(size, format);
    const qsizetype bytes = line * size.height();
    Block *block = nullptr;
    std::vector<Block *> stale;
    {
        QMutexLocker lock(&m_shared->mutex);
        if (m_shared->bytes != bytes) {
            // A new size: what is kept no longer fits.
            stale.swap(m_shared->kept);
            m_shared->bytes = bytes;
        } else if (!m_shared->kept.empty()) {
            block = m_shared->kept.back();
            m_shared->kept.pop_back();
        }
    }
    for (Block *old : stale)
        destroy(old);
    if (!block) {
        void *memory = std::aligned_alloc(size_t(kAlign), size_t(Block::kHeader + bytes));
        if (!memory)
            return {};
        block = new (memory) Block{m_shared, bytes};
    }
    return QImage(block->pixels(), size.width(), size.height(), line, format, &PicturePool::giveBack, block);
}

void PicturePool::giveBack(void *memory)
{
    auto *block = static_cast<Block *>(memory);
    // Held here, so that the lock outlives a pool that went while the picture was out.
    const std::shared_ptr<Shared> shared = block->shared;
    {
        QMutexLocker lock(&shared->mutex);
        if (shared->open && block->bytes == shared->bytes && shared->kept.size() < size_t(kKept)) {
            shared->kept.push_back(block);
            return;
        }
    }
    destroy(block);
}

void PicturePool::destroy(Block *block)
{
    block->~Block();
    std::free(block);
}

} // namespace platform::media
