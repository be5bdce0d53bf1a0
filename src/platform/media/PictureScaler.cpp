/*
 * Turns decoded frames into RGB32 pictures, trying the fast planar route first. `convert` checks
 * the sizes, takes picture memory from the pool and hands it to `convertPlanar`; when that
 * declines the format or fails, the same memory is filled by libswscale. The scaled planes and the
 * libswscale context are kept in members between calls, so one scaler must not convert two frames
 * at once. `scaled` is separate and keeps no state.
 */
#include "platform/media/PictureScaler.h"

#include <libyuv/convert_argb.h>
#include <libyuv/scale.h>
#include <libyuv/scale_argb.h>

namespace platform::media {

bool PictureScaler::withinLimits(QSize size)
{
    // The product is taken in 64 bits, so it cannot overflow. Both limits count: 3840x2160 is
    // 8294400 pixels and passes, while 4096x4096 has allowed sides but 16777216 pixels, over the
    // 9437184 allowed.
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxSide && size.height() <= kMaxSide
        && qint64(size.width()) * size.height() <= kMaxPixels;
}

void PictureScaler::limitDecoder(AVCodecContext *context)
{
    // One thread keeps decoding on the caller's thread and avoids the frames of delay that frame
    // threading adds. ffmpeg reads this when the codec is opened, so call this before that.
    context->thread_count = 1;
    // A publisher or a shared file cannot make viewers allocate more than this per picture.
    context->max_pixels = kMaxPixels;
}

QImage PictureScaler::scaled(const QImage &picture, QSize target, bool smooth)
{
    const QImage::Format format = picture.format();
    // Premultiplied or opaque: blending neighbours' words is right for them.
    const bool words = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
    if (words && withinLimits(picture.size()) && withinLimits(target)) {
        QImage out(target, format);
        // libyuv returns 0 on success; a failure, or no memory for `out`, falls through to QImage
        // below.
        if (!out.isNull()
            && libyuv::ARGBScale(picture.constBits(), int(picture.bytesPerLine()), picture.width(), picture.height(),
                                 out.bits(), int(out.bytesPerLine()), target.width(), target.height(),
                                 smooth ? libyuv::kFilterBilinear : libyuv::kFilterNone)
                == 0)
            return out;
    }
    return picture.scaled(target, Qt::IgnoreAspectRatio, smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
}

QImage PictureScaler::convert(const AVFrame *frame, QSize target, bool smooth)
{
    const QSize source(frame->width, frame->height);
    if (!withinLimits(source))
        return {};
    // An unusable target is replaced rather than refused: the source size has just passed the
    // limits, so the picture is still bounded.
    if (target.isEmpty() || !withinLimits(target))
        target = source;
    QImage image = m_pictures.take(target, QImage::Format_RGB32);
    if (image.isNull())
        return {};      // out of memory
    if (convertPlanar(frame, target, smooth, image))
        return image;
    // A context fits one pair of sizes, one source format and one filter, so a change in any of
    // them builds a new one. After a failed build the pointer is null, and the next frame tries
    // again.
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
    uint8_t *planes[1] = {image.bits()};
    const int strides[1] = {int(image.bytesPerLine())};
    sws_scale(m_sws.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    return image;
}

bool PictureScaler::convertPlanar(const AVFrame *frame, QSize target, bool smooth, QImage &image)
{
    if (frame->format != AV_PIX_FMT_YUV420P && frame->format != AV_PIX_FMT_YUVJ420P)
        return false;
    const bool fullRange = frame->format == AV_PIX_FMT_YUVJ420P || frame->color_range == AVCOL_RANGE_JPEG;
    const uint8_t *y = frame->data[0];
    const uint8_t *u = frame->data[1];
    const uint8_t *v = frame->data[2];
    int yStride = frame->linesize[0];
    int uStride = frame->linesize[1];
    int vStride = frame->linesize[2];
    if (QSize(frame->width, frame->height) != target) {
        const int width = target.width();
        const int height = target.height();
        // Chroma has half the size, rounded up so that an odd last column or row keeps its colour.
        // A 5x3 target has 3x2 chroma: 15 + 6 + 6 = 27 bytes, with U at offset 15 and V at 21.
        const int chromaWidth = (width + 1) / 2;
        const size_t lumaBytes = size_t(width) * size_t(height);
        const size_t chromaBytes = size_t(chromaWidth) * size_t((height + 1) / 2);
        m_scaled.resize(lumaBytes + 2 * chromaBytes);
        uint8_t *scaled = m_scaled.data();
        if (libyuv::I420Scale(y, yStride, u, uStride, v, vStride, frame->width, frame->height, scaled,
                              width, scaled + lumaBytes, chromaWidth, scaled + lumaBytes + chromaBytes, chromaWidth,
                              width, height, smooth ? libyuv::kFilterBilinear : libyuv::kFilterNone)
            != 0)
            return false;
        // From here the scaled copy stands in for the frame, its rows packed without padding, so
        // each stride equals the plane's width.
        y = scaled;
        u = scaled + lumaBytes;
        v = scaled + lumaBytes + chromaBytes;
        yStride = width;
        uStride = vStride = chromaWidth;
    }
    // libyuv's ARGB is 32-bit words of 0xAARRGGBB in memory order B, G, R, A: the picture's
    // RGB32, with the alpha byte set opaque.
    const auto convert = fullRange ? libyuv::J420ToARGB : libyuv::I420ToARGB;
    return convert(y, yStride, u, uStride, v, vStride, image.bits(), int(image.bytesPerLine()), target.width(),
                   target.height())
        == 0;
}

} // namespace platform::media
