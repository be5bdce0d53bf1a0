/*
 * Runs pixels through the colour matrix, one row per output channel. The image overload applies
 * the pixel overload to a converted copy and leaves its source as it was.
 */
#include "model/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

ColorMatrixFilter ColorMatrixFilter::grey()
{
    // The three factors add up to 1, so white stays white; pure red (255, 0, 0) gives 78.69 and
    // becomes 79 in each colour channel.
    return ColorMatrixFilter({0.3086, 0.6094, 0.082, 0, 0,
                              0.3086, 0.6094, 0.082, 0, 0,
                              0.3086, 0.6094, 0.082, 0, 0,
                              0, 0, 0, 1, 0});
}

QRgb ColorMatrixFilter::apply(QRgb pixel) const
{
    const double in[4] = {double(qRed(pixel)), double(qGreen(pixel)), double(qBlue(pixel)),
                          double(qAlpha(pixel))};
    int out[4];
    for (int row = 0; row < 4; ++row) {
        // The matrix is stored row by row, so blue (row 2) starts at element 10; its fifth element
        // is added unscaled, in channel units of 0 to 255.
        const double *m = &m_matrix[row * 5];
        const double v = m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4];
        // A NaN factor must not reach the integer conversion.
        out[row] = std::isfinite(v) ? int(std::lround(std::clamp(v, 0.0, 255.0))) : 0;
    }
    return qRgba(out[0], out[1], out[2], out[3]);
}

QImage ColorMatrixFilter::apply(const QImage &image) const
{
    // This format holds one unpremultiplied QRgb per pixel, which the cast of the scan line relies
    // on.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            line[x] = apply(line[x]);
    }
    return result;
}
