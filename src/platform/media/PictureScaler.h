#pragma once

#include "platform/media/FfmpegPtr.h"
#include "platform/media/PicturePool.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace platform::media {

// Decoded video frames to 32-bit RGB pictures at the size the display wants, with the scaler
// kept between frames of the same shape and the pictures' memory used again. Every video decoder of the engine hands its frames
// through one of these, on its decoding thread, so the interface thread only paints.
//
// Planar 4:2:0 frames, what every camera codec here decodes to, are scaled as planes and then
// converted at the target size with libyuv (SIMD row functions for exactly these two steps,
// measured faster than libswscale's general path at every cell size); other pixel formats go
// through libswscale.
class PictureScaler
{
public:
    // The largest picture decoded: neither side longer than 4096, at most 4096x2304 pixels.
    static constexpr int kMaxSide = 4096;
    static constexpr qint64 kMaxPixels = qint64(4096) * 2304;
    static bool withinLimits(QSize size);
    // Caps what a decoder may allocate for one picture of outside input.
    static void limitDecoder(AVCodecContext *context);

    // A 32-bit picture (a camera's) at `target`, scaled as the frames are; other formats, and
    // sizes beyond the limits, through QImage.
    static QImage scaled(const QImage &picture, QSize target, bool smooth);

    // `target` empty or beyond the limits: the frame's own size. Null on a frame beyond the
    // limits or when memory runs out.
    QImage convert(const AVFrame *frame, QSize target, bool smooth);
    QSize sourceSize() const { return m_sourceSize; }

private:
    bool convertPlanar(const AVFrame *frame, QSize target, bool smooth, QImage &image);

    SwsPtr m_sws;
    // The 4:2:0 planes scaled to the target size, kept between frames.
    std::vector<uint8_t> m_scaled;
    PicturePool m_pictures;
    QSize m_sourceSize;
    int m_sourceFormat = -1;
    QSize m_target;
    bool m_smooth = true;
};

} // namespace platform::media
