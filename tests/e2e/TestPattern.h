#pragma once

#include <QImage>

#include <cstdlib>

namespace e2e {

// Whether `picture` shows the synthetic camera's colour bars: yellow, cyan and magenta each
// cover a good part of it (after encoding and scaling, within a tolerance). None of the three
// is a colour of the room's own look.
inline bool showsTestPattern(const QImage &picture)
{
    if (picture.isNull())
        return false;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb bars[] = {qRgb(235, 235, 16), qRgb(16, 235, 235), qRgb(235, 16, 235)};
    for (const QRgb bar : bars) {
        qint64 near = 0;
        for (int y = 0; y < rgb.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                near += std::abs(qRed(line[x]) - qRed(bar)) + std::abs(qGreen(line[x]) - qGreen(bar))
                            + std::abs(qBlue(line[x]) - qBlue(bar)) < 90;
        }
        if (near * 40 < qint64(rgb.width()) * rgb.height())
            return false;
    }
    return true;
}

} // namespace e2e
