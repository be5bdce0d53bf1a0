#include "platform/media/PictureScaler.h"

namespace platform::media {

bool PictureScaler::withinLimits(QSize size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxSide && size.height() <= kMaxSide
        && qint64(size.width()) * size.height() <= kMaxPixels;
}

void PictureScaler::limitDecoder(AVCodecContext *context)
{
    context->thread_count = 1;
    // A publisher or a shared file cannot make viewers allocate more than this per picture.
    context->max_pixels = kMaxPixels;
}

QImage PictureScaler::convert(const AVFrame *frame, QSize target, bool smooth)
{
    const QSize source(frame->width, frame->height);
    if (!withinLimits(source))
        return {};
    if (target.isEmpty() || !withinLimits(target))
        target = source;
    if (!m_sws || source != m_sourceSize || frame->format != m_sourceFormat || target != m_target || smooth != m_smooth) {
        m_sws.reset(sws_getContext(source.width(), source.height(), AVPixelFormat(frame->format), target.width(),
                                   target.height(), AV_PIX_FMT_BGRA, smooth ? SWS_BILINEAR : SWS_POINT, nullptr,
                                   nullptr, nullptr));
        m_sourceSize = source;
        m_sourceFormat = frame->format;
        m_target = target;
        m_smooth = smooth;
    }
    if (!m_sws)
        return {};
    QImage image = m_pictures.take(target, QImage::Format_RGB32);
    if (image.isNull())
        return {};      // out of memory
    uint8_t *planes[1] = {image.bits()};
    const int strides[1] = {int(image.bytesPerLine())};
    sws_scale(m_sws.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    return image;
}

} // namespace platform::media
