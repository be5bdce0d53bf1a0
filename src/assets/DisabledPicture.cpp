#include "assets/DisabledPicture.h"

QImage DisabledPicture::of(const QImage &picture, const QColor &disabledInk)
{
    QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
    const int ink = qGray(disabledInk.rgb());
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            const int level = ink + qGray(pixel) * (255 - ink) / 255;
            line[x] = qRgba(level, level, level, qAlpha(pixel));
        }
    }
    return grey;
}
